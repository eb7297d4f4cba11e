#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>

namespace platform {

// What a recording is made of. Sound is left out when `sampleRate` and `channelCount` are 0.
struct Mp4RecorderSettings {
  int width = 0;   // even, as H.264 wants
  int height = 0;  // even
  int frameRate = 30;
  int sampleRate = 0;
  int channelCount = 0;  // 1 or 2 with sound
  int bitRate = 4'000'000;
  // Seconds between key frames.
  int keyFrameInterval = 2;
  // The finished file goes here, under a name of the recorder's choosing.
  std::filesystem::path folder;
};

// One recording in progress. Frames and samples are committed with their time stamps (on the
// recording's real-time clock, in nanoseconds from its start) from any thread; encoding happens
// elsewhere, so committing never waits for the encoder. The file is finished when the recorder
// is disposed (or destroyed): it then calls the completion callback with the file's path, on
// the thread that disposed it, or with an empty path and the error when the file could not be
// written. Until it is finished the file has a name that does not end in ".mp4".
class Mp4Recorder {
 public:
  virtual ~Mp4Recorder() = default;

  // A frame of RGBA pixels of any size (scaled to the recording's), its rows from the top, or
  // from the bottom as a renderer reads them back.
  struct Frame {
    std::span<const std::uint8_t> rgba;
    int width = 0;
    int height = 0;
    bool bottomRowFirst = false;
  };
  virtual void CommitFrame(const Frame& frame, std::int64_t timestampNs) = 0;
  // Interleaved samples in -1..1, channelCount per frame.
  virtual void CommitSamples(std::span<const float> samples, std::int64_t timestampNs) = 0;
  // The recording ends at this time: the last frame committed is shown until then, so that a file
  // whose last frames came late (a stalled frame loop) still lasts as long as it was recorded.
  virtual void HoldLastFrameUntil(std::int64_t timestampNs) = 0;
  // Ends the recording; later commits are ignored. Safe to call twice.
  virtual void Dispose() = 0;

  virtual const Mp4RecorderSettings& settings() const = 0;
};

struct Mp4RecordingResult {
  std::filesystem::path path;  // empty when the recording failed
  std::string error;
};
using Mp4RecorderCompletion = std::function<void(const Mp4RecordingResult&)>;

// Makes recorders; the platform's one way to write MP4 files.
class Mp4RecorderFactory {
 public:
  virtual ~Mp4RecorderFactory() = default;
  // Fails (null, with the reason in `error`) when the settings cannot be encoded.
  virtual std::unique_ptr<Mp4Recorder> Create(const Mp4RecorderSettings& settings,
                                              Mp4RecorderCompletion onFinish,
                                              std::string& error) = 0;
};

}  // namespace platform
