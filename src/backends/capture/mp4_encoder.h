#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "backends/backend_only.h"
#include "platform/capture/mp4_recorder.h"
#include "platform/result.h"

namespace platform {

// The FFmpeg side of one recording, used from one thread: opened on a file, fed frames on the
// frame-rate grid and sound, finished by writing the trailer.
class Mp4Encoder {
 public:
  static Result<std::unique_ptr<Mp4Encoder>> Open(const Mp4RecorderSettings& settings,
                                                  const std::filesystem::path& file);
  ~Mp4Encoder();
  Mp4Encoder(const Mp4Encoder&) = delete;
  Mp4Encoder& operator=(const Mp4Encoder&) = delete;

  // A frame for slot `frameIndex` (time stamp × frame rate), scaled to the recording's size;
  // slots not after the last are dropped.
  Result<bool> AddFrame(const Mp4Recorder::Frame& frame, std::int64_t frameIndex);
  // Sound starting at sample `position` of the recording; earlier parts overlapping what was
  // already written are cut, a gap before it is filled with silence.
  Result<bool> AddSamples(std::span<const float> interleaved, std::int64_t position);
  Result<bool> Finish();

  bool hasSound() const;

 private:
  struct State;
  explicit Mp4Encoder(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace platform
