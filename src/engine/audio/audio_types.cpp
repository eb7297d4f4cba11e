#include "engine/audio/audio_types.h"

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/reflection/type_registry.h"

namespace engine {

void RegisterAudioTypes(TypeRegistry& r) {
  r.Register<AudioListener>("AudioListener", "engine.AudioListener");
  // The playback position is not a field: it moves while playing and belongs to the clip.
  r.Register<AudioSource>("AudioSource", "engine.AudioSource")
      .Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("pitch", &AudioSource::pitch)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("mute", &AudioSource::mute)
      .Field("spatialBlend", &AudioSource::spatialBlend)
      .Operation("Play", &AudioSource::Play)
      .Operation("Pause", &AudioSource::Pause)
      .Operation("UnPause", &AudioSource::UnPause)
      .Operation("Stop", &AudioSource::Stop);
}

}  // namespace engine
