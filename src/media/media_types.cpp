/*
 * Describes the media components to the type registry: the name of each type, its fields and the
 * operations that can be called by name. RegisterMediaTypes runs the helpers, each of which covers
 * one group of types. The strings are what a lookup by name has to match, so renaming a C++ member
 * leaves them valid, while changing a string breaks whatever refers to it. Run-time flags such as
 * the streams' `isPrepared` are not registered.
 */
#include "media/media_types.h"

#include "engine/reflection/type_registry.h"
#include "media/collider_tap.h"
#include "media/colliders_playback_controls.h"
#include "media/stream_audio.h"
#include "media/stream_video.h"
#include "media/video_audio_type_setter.h"
#include "media/video_controller.h"
#include "media/video_event_listener.h"
#include "media/video_plane_animation.h"
#include "media/video_player_timer.h"
#include "tracking/listeners/base_event_listener.h"

namespace {

// Each state name is paired with its constant, so the text form does not depend on the numeric
// order. The numbers matter all the same, because the controls' "SetState" operation takes them
// directly: 3 is Playing.
void RegisterVideoController(engine::TypeRegistry& r) {
  using State = VideoController::ClipState;
  r.RegisterEnum<State>("VideoController.ClipState", {{"None", State::None},
                                                      {"Unprepared", State::Unprepared},
                                                      {"Prepared", State::Prepared},
                                                      {"Playing", State::Playing},
                                                      {"Paused", State::Paused},
                                                      {"Ended", State::Ended}});
  r.Register<VideoController>("VideoController")
      .Field("videoToPlay", &VideoController::videoToPlay)
      .Field("videoUrl", &VideoController::videoUrl)
      .Field("keepAspectRatio", &VideoController::keepAspectRatio)
      .Field("loopVideo", &VideoController::loopVideo)
      .Field("mute", &VideoController::mute)
      .Field("streamVideo", &VideoController::streamVideo)
      .Operation("KeepRatio", &VideoController::KeepRatio)
      .Operation("DestroyPlayer", &VideoController::DestroyPlayer);
}

// The playback commands are registered once, on the base type. They are virtual, so "Pause" called
// on a CollidersPlaybackControls runs its override, which also switches the buttons.
void RegisterControls(engine::TypeRegistry& r) {
  r.Register<PlaybackControls>("PlaybackControls")
      .Field("controller", &PlaybackControls::controller)
      .Operation("Play", &PlaybackControls::Play)
      .Operation("Pause", &PlaybackControls::Pause)
      .Operation("Stop", &PlaybackControls::Stop)
      .Operation("Replay", &PlaybackControls::Replay);
  // The second template argument gives the registered base, by which a type check against
  // PlaybackControls accepts the derived types; fields and operations of the base are not listed
  // again.
  r.Register<BasicPlaybackControls, PlaybackControls>("BasicPlaybackControls");
  // "SetState" is bound to SetStateValue, since the scene passes a number: 4 becomes Paused, which
  // shows the play button.
  r.Register<CollidersPlaybackControls, PlaybackControls>("CollidersPlaybackControls")
      .Field("playButton", &CollidersPlaybackControls::playButton)
      .Field("pauseButton", &CollidersPlaybackControls::pauseButton)
      .Field("replayButton", &CollidersPlaybackControls::replayButton)
      .Field("preparingVideoObject", &CollidersPlaybackControls::preparingVideoObject)
      .Operation("SetState", &CollidersPlaybackControls::SetStateValue)
      .Operation("ScaleButtons", &CollidersPlaybackControls::ScaleButtons);
  r.Register<VideoEventListener>("VideoEventListener")
      .Field("autoResume", &VideoEventListener::autoResume)
      .Field("eventListener", &VideoEventListener::eventListener)
      .Field("controls", &VideoEventListener::controls);
  // The event is registered like a field, under the name the scene's bindings have to use.
  r.Register<ColliderTap>("ColliderTap").Field("OnTap", &ColliderTap::OnTap);
}

void RegisterVideoExtras(engine::TypeRegistry& r) {
  r.Register<VideoPlaneAnimation>("VideoPlaneAnimation")
      .Field("controller", &VideoPlaneAnimation::controller)
      .Field("shadowPlane", &VideoPlaneAnimation::shadowPlane)
      .Field("height", &VideoPlaneAnimation::height)
      .Field("duration", &VideoPlaneAnimation::duration)
      .Field("finalScaleRatio", &VideoPlaneAnimation::finalScaleRatio)
      .Operation("MovePlane", &VideoPlaneAnimation::MovePlane);
  r.Register<VideoPlayerTimer>("VideoPlayerTimer")
      .Field("videoPlayer", &VideoPlayerTimer::videoPlayer)
      .Field("timerText", &VideoPlayerTimer::timerText);
  using AudioType = VideoAudioTypeSetter::AudioType;
  // The registered name starts with "VideoManager" although the enum is declared in
  // VideoAudioTypeSetter, so a search by the C++ name does not find it.
  r.RegisterEnum<AudioType>("VideoManager.AudioType",
                            {{"noAudio", AudioType::noAudio},
                             {"inGameAudio", AudioType::inGameAudio},
                             {"microphoneAudio", AudioType::microphoneAudio},
                             {"all", AudioType::all}});
  r.Register<VideoAudioTypeSetter>("VideoAudioTypeSetter")
      .Field("setOnStart", &VideoAudioTypeSetter::setOnStart)
      .Field("audioType", &VideoAudioTypeSetter::audioType);
}

// Both stream types are registered without a base. A type check against VideoController or
// PlaybackControls therefore does not accept them, although StreamVideo has operations of the same
// names.
void RegisterStreams(engine::TypeRegistry& r) {
  r.Register<StreamVideo>("StreamVideo")
      .Field("playButton", &StreamVideo::playButton)
      .Field("pauseButton", &StreamVideo::pauseButton)
      .Field("resetButton", &StreamVideo::resetButton)
      .Field("loadingSprite", &StreamVideo::loadingSprite)
      .Field("shadowPlane", &StreamVideo::shadowPlane)
      .Field("height", &StreamVideo::height)
      .Field("videoUrl", &StreamVideo::videoUrl)
      .Field("keepAspectRatio", &StreamVideo::keepAspectRatio)
      .Field("autoPlay", &StreamVideo::autoPlay)
      .Field("loopVideo", &StreamVideo::loopVideo)
      .Field("resumeOnFound", &StreamVideo::resumeOnFound)
      .Field("prepareVideoOnStart", &StreamVideo::prepareVideoOnStart)
      .Field("mute", &StreamVideo::mute)
      .Field("hideControls", &StreamVideo::hideControls)
      .Field("streamVideo", &StreamVideo::streamVideo)
      .Operation("Play", &StreamVideo::Play)
      .Operation("Pause", &StreamVideo::Pause)
      .Operation("Restart", &StreamVideo::Restart)
      .Operation("ResetVideo", &StreamVideo::ResetVideo)
      .Operation("FillLoadingCircle", &StreamVideo::FillLoadingCircle);
  // The last argument carries the qualified form of the name. This is the engine's enum of sound
  // formats, not the one registered above as "VideoManager.AudioType", which has the same short
  // name in C++.
  r.RegisterEnum<engine::AudioType>("AudioType",
                                    {{"UNKNOWN", engine::AudioType::UNKNOWN},
                                     {"WAV", engine::AudioType::WAV},
                                     {"MPEG", engine::AudioType::MPEG},
                                     {"OGGVORBIS", engine::AudioType::OGGVORBIS},
                                     {"AAC", engine::AudioType::AAC}},
                                    "engine.AudioType");
  // PauseAudio is the one operation callable by name; within the class, preparing and resuming
  // start from the target's found event.
  r.Register<StreamAudio>("StreamAudio")
      .Field("isStatic", &StreamAudio::isStatic)
      .Field("url", &StreamAudio::url)
      .Field("audioType", &StreamAudio::audioType)
      .Field("resumeOnFound", &StreamAudio::resumeOnFound)
      .Operation("PauseAudio", &StreamAudio::PauseAudio);
}

}  // namespace

// A new media type has to be added to one of these helpers: a component left out is unknown to the
// registry, so searches by type name never match it.
void RegisterMediaTypes(engine::TypeRegistry& registry) {
  RegisterVideoController(registry);
  RegisterControls(registry);
  RegisterVideoExtras(registry);
  RegisterStreams(registry);
}
