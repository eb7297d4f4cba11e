#pragma once

#include "backends/backend_only.h"
#include "backends/media/ffmpeg_handles.h"
#include "platform/graphics/yuv_planes.h"

namespace platform {

// Copies decoded pictures out as packed 4:2:0 planes: 8-bit 4:2:0 as it is, other layouts
// through libswscale (one scaler kept while sizes and formats stay the same). One thread at a
// time.
class FfmpegFrameConverter {
 public:
  void Copy(const AVFrame& frame, YuvPlanes& planes);

 private:
  SwsPtr scaler_;
};

}  // namespace platform
