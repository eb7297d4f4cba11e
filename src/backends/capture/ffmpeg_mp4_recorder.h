#pragma once

#include <memory>
#include <string>

#include "backends/backend_only.h"
#include "backends/media/media_file_writer.h"
#include "platform/capture/mp4_recorder.h"

namespace platform {

// H.264 (libx264) and AAC in MP4 over FFmpeg. Each recorder encodes on a thread of its own; a
// frame or sample buffer committed is queued and the caller goes on. Frames are placed by their
// time stamp on the frame-rate grid (a second frame in the same slot is dropped, a missing slot
// lengthens the frame before it); sound is laid end to end from the first buffer's time stamp,
// with silence where the stamps run ahead of the sound. The file is written under a ".part" name
// and renamed to "Recording_<n>.mp4" only once its trailer is written, so a process that dies
// mid-recording leaves nothing that looks finished.
// What a recording's file is written with.
MediaFileSettings RecordingFileSettings(const Mp4RecorderSettings& settings);

class FfmpegMp4RecorderFactory : public Mp4RecorderFactory {
 public:
  std::unique_ptr<Mp4Recorder> Create(const Mp4RecorderSettings& settings,
                                      Mp4RecorderCompletion onFinish, std::string& error) override;
};

}  // namespace platform
