#pragma once

#include <cstdint>

#include "backends/backend_only.h"
#include "backends/media/ffmpeg_handles.h"

namespace platform {

// Turns decoded pictures into bottom-up RGBA with libswscale, keeping one scaler for as long as
// sizes and formats stay the same. One thread at a time.
class FfmpegFrameConverter {
 public:
  void Convert(const AVFrame& frame, std::uint8_t* rgba, int width, int height);

 private:
  SwsContext* scaler_ = nullptr;
  SwsPtr owner_;
};

}  // namespace platform
