#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "platform/media/audio_decoder.h"

namespace engine {

enum class AudioDataLoadState { Unloaded, Loading, Loaded, Failed };

// Sound data: `samples` frames of `channels` interleaved float samples (-1..1), `frequency`
// frames per second. A streamed clip is made at its full length and filled while its data
// arrives (loadState Loading); what has not arrived yet is silence.
class AudioClip : public Object {
 public:
  // Null (and logged) for a negative length or a non-positive channel count or frequency.
  static std::shared_ptr<AudioClip> Create(std::string name, int lengthSamples, int channels,
                                           int frequency);
  // A clip of a decoded sound file (platform::AudioDecoder); null (and logged) when it fails.
  static std::shared_ptr<AudioClip> Decode(std::string name, std::span<const std::uint8_t> file,
                                           const platform::AudioDecoder& decoder);

  std::string name;
  AudioDataLoadState loadState = AudioDataLoadState::Loaded;

  // Length in frames.
  int samples() const { return samples_; }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  // Length in seconds.
  float length() const { return static_cast<float>(samples_) / static_cast<float>(frequency_); }

  // Interleaved samples from frame `offsetSamples` on. Whole frames only, and only inside the
  // clip; anything else is logged and refused.
  bool GetData(std::span<float> out, int offsetSamples) const;
  bool SetData(std::span<const float> data, int offsetSamples);
  const std::vector<float>& data() const { return data_; }

 private:
  AudioClip(std::string clipName, int samples, int channels, int frequency);
  bool CheckRange(std::size_t count, int offsetSamples, const char* operation) const;

  int samples_;
  int channels_;
  int frequency_;
  std::vector<float> data_;
};

}  // namespace engine
