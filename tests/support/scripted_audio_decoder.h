#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/media/audio_decoder.h"

namespace testing_support {

// Gives the decoded sound it was given for every file, and keeps the files it was asked for,
// so a test sees that the encoded bytes reached the decoder unchanged.
class ScriptedAudioDecoder : public platform::AudioDecoder {
 public:
  explicit ScriptedAudioDecoder(platform::DecodedAudio result) : result_(std::move(result)) {}

  platform::Result<platform::DecodedAudio> Decode(
      std::span<const std::uint8_t> file) const override {
    files_.emplace_back(file.begin(), file.end());
    return platform::Result<platform::DecodedAudio>::Success(result_);
  }
  const std::vector<std::vector<std::uint8_t>>& files() const { return files_; }

 private:
  platform::DecodedAudio result_;
  mutable std::vector<std::vector<std::uint8_t>> files_;
};

}  // namespace testing_support
