/*
 * A source is a small state machine (stopped, playing, paused) around a playback position in
 * seconds. It joins the AudioSystem when enabled and leaves when disabled; in between, the system
 * calls ReadSamples and then Advance each frame. ReadSamples leaves the position alone and Advance
 * moves it, so the mix is heard from where the frame began.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/audio_system.h"
#include "engine/engine.h"
#include "engine/math/mathf.h"
#include "platform/log.h"

namespace engine {

// Play refuses to start while isActiveAndEnabled() is false, so that flag must already be set when
// this hook runs.
void AudioSource::OnEnable() {
  engine().system<AudioSystem>().Add(*this);
  if (playOnAwake && clip) Play();
}

// The system holds a bare pointer to this source, so it has to be removed here. Stop also rewinds,
// so enabling the source again starts from 0.
void AudioSource::OnDisable() {
  Stop();
  engine().system<AudioSystem>().Remove(*this);
}

void AudioSource::Play() {
  if (!isActiveAndEnabled()) {
    platform::Log::Warning("Can not play a disabled audio source on '" + name() + "'");
    return;
  }
  if (!clip) {
    platform::Log::Warning("The audio source on '" + name() + "' has no clip to play");
    return;
  }
  if (state_ == State::Playing) time_ = 0.0;
  state_ = State::Playing;
}

void AudioSource::Pause() {
  if (state_ == State::Playing) state_ = State::Paused;
}

void AudioSource::UnPause() {
  if (state_ == State::Paused) state_ = State::Playing;
}

void AudioSource::Stop() {
  state_ = State::Stopped;
  time_ = 0.0;
}

// The exact end is accepted: on a 4 s clip, 5 is logged and becomes 4, and the next forward
// Advance then stops or wraps. Without a clip the length is 0, so the position becomes 0.
void AudioSource::SetTime(float seconds) {
  const float length = clip ? clip->length() : 0.0f;
  if (seconds < 0.0f || seconds > length) {
    platform::Log::Warning("AudioSource on '" + name() + "': position " + std::to_string(seconds) +
                           " s is outside the clip's " + std::to_string(length) + " s");
  }
  time_ = Clamp(seconds, 0.0f, length);
}

// At the very end this equals samples(), one past the last frame; ReadSamples wraps that or treats
// it as the end.
int AudioSource::timeSamples() const {
  if (!clip) return 0;
  return std::min(clip->samples(), static_cast<int>(std::floor(time_ * clip->frequency())));
}

void AudioSource::SetTimeSamples(int samples) {
  SetTime(clip ? static_cast<float>(static_cast<double>(samples) / clip->frequency())
               : static_cast<float>(samples));
}

void AudioSource::Advance(double seconds) {
  if (state_ != State::Playing) return;
  const double length = clip ? clip->length() : 0.0;
  // Also catches a clip taken away during playback, and keeps fmod from dividing by zero.
  if (length <= 0.0) {
    Stop();
    return;
  }
  time_ += seconds * pitch;
  if (time_ >= 0.0 && time_ < length) return;
  if (loop) {
    // fmod keeps the sign of the position, hence the correction for backward play. On a 2 s clip,
    // 2.05 wraps to 0.05, and -0.05 stays negative until adding the length gives 1.95.
    time_ = std::fmod(time_, length);
    if (time_ < 0.0) time_ += length;
  } else {
    Stop();
  }
}

int AudioSource::ReadSamples(float* out, int frames, int channels, int outputRate) const {
  if (!out || frames <= 0 || channels <= 0) return 0;
  // Silence is written first, so the early return, the break at the clip's end and the skipped
  // channels below need no clearing of their own.
  std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * channels, 0.0f);
  if (state_ != State::Playing || mute || !clip || clip->samples() == 0) return 0;
  const float gain = Clamp01(volume);
  const int clipChannels = clip->channels();
  const int total = clip->samples();
  // Clip frames per output frame: a 24000 Hz clip at 48000 Hz steps by 0.5, so output frame 3 lies
  // at start + 1.5, halfway between two clip frames.
  const double step = outputRate > 0 ? static_cast<double>(clip->frequency()) / outputRate : 1.0;
  const int start = timeSamples();
  // The clip frame `index`, wrapped when looping; -1 past the end.
  auto clipFrame = [&](long long index) -> long long {
    if (index < total) return index;
    return loop ? index % total : -1;
  };
  int produced = 0;
  for (int frame = 0; frame < frames; ++frame, ++produced) {
    const double position = start + frame * step;
    const auto whole = static_cast<long long>(position);
    const long long first = clipFrame(whole);
    if (first < 0) break;
    // The last frame has no successor unless the clip loops, so it blends with itself; when
    // looping it blends into frame 0.
    const long long second = clipFrame(whole + 1) < 0 ? first : clipFrame(whole + 1);
    const auto blend = static_cast<float>(position - static_cast<double>(whole));
    for (int channel = 0; channel < channels; ++channel) {
      const int from = clipChannels == 1 ? 0 : channel;
      if (from >= clipChannels) continue;
      const float a = clip->Sample(static_cast<int>(first), from);
      const float b = clip->Sample(static_cast<int>(second), from);
      out[static_cast<std::ptrdiff_t>(frame) * channels + channel] = (a + (b - a) * blend) * gain;
    }
  }
  return produced;
}

}  // namespace engine
