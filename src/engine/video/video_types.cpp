/*
 * Describes the video player to the type registry by name: three enumerations, then the class with
 * its fields, one property and four operations. Fields are bound straight to the public members,
 * while controlledAudioTrackCount passes through its setter, so a value set through the registry
 * is clamped to 0 or 1 as it is in code.
 */
#include "engine/video/video_types.h"

#include "engine/reflection/type_registry.h"
#include "engine/video/video_player.h"

namespace engine {

void RegisterVideoTypes(TypeRegistry& r) {
  // The names are listed by hand, so a new enumerator needs its own entry here.
  r.RegisterEnum<VideoSource>("VideoSource",
                              {{"VideoClip", VideoSource::VideoClip}, {"Url", VideoSource::Url}},
                              "engine.VideoSource");
  // The two targetMaterial fields below take effect only under MaterialOverride.
  r.RegisterEnum<VideoRenderMode>("VideoRenderMode",
                                  {{"RenderTexture", VideoRenderMode::RenderTexture},
                                   {"MaterialOverride", VideoRenderMode::MaterialOverride},
                                   {"APIOnly", VideoRenderMode::APIOnly}},
                                  "engine.VideoRenderMode");
  // None makes RoutedSource return null and opens sources without sound, whatever the track count
  // says.
  r.RegisterEnum<VideoAudioOutputMode>(
      "VideoAudioOutputMode",
      {{"None", VideoAudioOutputMode::None}, {"AudioSource", VideoAudioOutputMode::AudioSource}},
      "engine.VideoAudioOutputMode");
  // The time is not a field: it moves while playing, and setting it seeks.
  r.Register<VideoPlayer>("VideoPlayer", "engine.VideoPlayer")
      .Field("source", &VideoPlayer::source)
      .Field("url", &VideoPlayer::url)
      .Field("playOnAwake", &VideoPlayer::playOnAwake)
      .Field("isLooping", &VideoPlayer::isLooping)
      .Field("skipOnDrop", &VideoPlayer::skipOnDrop)
      .Field("renderMode", &VideoPlayer::renderMode)
      .Field("targetMaterialRenderer", &VideoPlayer::targetMaterialRenderer)
      .Field("targetMaterialProperty", &VideoPlayer::targetMaterialProperty)
      .Field("audioOutputMode", &VideoPlayer::audioOutputMode)
      .Field("stallTimeoutSeconds", &VideoPlayer::stallTimeoutSeconds)
      .Property("controlledAudioTrackCount", &VideoPlayer::controlledAudioTrackCount,
                &VideoPlayer::SetControlledAudioTrackCount)
      .Operation("Prepare", &VideoPlayer::Prepare)
      .Operation("Play", &VideoPlayer::Play)
      .Operation("Pause", &VideoPlayer::Pause)
      .Operation("Stop", &VideoPlayer::Stop);
}

}  // namespace engine
