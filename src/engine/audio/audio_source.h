#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace engine {

// Plays a clip: while playing, `time` advances with each frame's real (unscaled) duration times
// `pitch`, and at the clip's end the source loops or stops. The audio system mixes what every
// playing source sounds like now (ReadSamples) for the listener.
//
// Disabling the source (or deactivating its object) stops it; enabling it with `playOnAwake`
// and a clip starts it, which also covers a source that is created enabled.
class AudioSource : public Component {
 public:
  AudioSource() : Component(false) {}

  std::shared_ptr<AudioClip> clip;
  float volume = 1.0f;  // 0..1
  float pitch = 1.0f;   // playback speed; negative plays backwards
  bool loop = false;
  bool playOnAwake = true;
  bool mute = false;          // silent, but time still advances
  float spatialBlend = 0.0f;  // 0 plain stereo, 1 fully placed in the scene

  // From the start when already playing, on from the pause when paused, else from `time`.
  // Logged and ignored without a clip or while the source is disabled.
  void Play();
  void Pause();
  // Resumes a paused source only.
  void UnPause();
  // Stops and rewinds to the start.
  void Stop();
  bool isPlaying() const { return state_ == State::Playing; }

  // Playback position in seconds, and in frames of the clip. Positions outside the clip are
  // logged and clamped to it.
  float time() const { return static_cast<float>(time_); }
  void SetTime(float seconds);
  int timeSamples() const;
  void SetTimeSamples(int samples);

  // Writes `frames` frames of `channels` interleaved samples: the clip from the current position
  // on (looping if set) times `volume`; silence when stopped, paused or muted, and past the end
  // of a clip that does not loop. A mono clip fills every channel; channels the clip lacks stay
  // silent. At an `outputRate` other than the clip's (0: the clip's) the clip is resampled
  // linearly. Pitch is not applied. Returns the number of frames taken from the clip.
  int ReadSamples(float* out, int frames, int channels, int outputRate = 0) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioSystem;
  enum class State { Stopped, Playing, Paused };

  void Advance(double seconds);

  State state_ = State::Stopped;
  double time_ = 0.0;
};

}  // namespace engine
