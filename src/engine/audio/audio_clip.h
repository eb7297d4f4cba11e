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
// arrives (loadState Loading); what has not arrived yet is silence. The samples are held in
// pieces made when data is first written into them, so a length (a file's claim) costs no memory
// until its sound arrives.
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
  // One sample; silence where nothing was written. Inside the clip only.
  float Sample(int frame, int channel) const {
    const auto& piece = pieces_[static_cast<std::size_t>(frame) / kPieceFrames];
    if (piece.empty()) return 0.0f;
    return piece[static_cast<std::size_t>(frame) % kPieceFrames * channels_ + channel];
  }

  // Frames a piece holds (about 1.5 s at 44.1 kHz).
  static constexpr std::size_t kPieceFrames = 1 << 16;

 private:
  AudioClip(std::string clipName, int samples, int channels, int frequency);
  bool CheckRange(std::size_t count, int offsetSamples, const char* operation) const;
  // Frames of the piece at `index` (the last one may be shorter).
  std::size_t PieceFrames(std::size_t index) const;

  int samples_;
  int channels_;
  int frequency_;
  std::vector<std::vector<float>> pieces_;  // empty piece: not written yet
};

}  // namespace engine
