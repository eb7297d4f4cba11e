/*
 * Scales a decoded picture to the wanted size and converts it to RGBA, writing rows from the
 * bottom up into the caller's buffer, which must hold width * height * 4 bytes.
 */
#include "backends/media/ffmpeg_frame_converter.h"

namespace platform {

void FfmpegFrameConverter::Convert(const AVFrame& frame, std::uint8_t* rgba, int width,
                                   int height) {
  // This call either returns the scaler it was given or frees it and makes another, so owner_ must
  // let go first or the old one would be freed twice.
  scaler_ = sws_getCachedContext(owner_.release(), frame.width, frame.height,
                                 static_cast<AVPixelFormat>(frame.format), width, height,
                                 AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
  owner_.reset(scaler_);
  if (!scaler_) return;
  const int* coefficients =
      sws_getCoefficients(frame.colorspace == AVCOL_SPC_BT709 ? SWS_CS_ITU709 : SWS_CS_DEFAULT);
  const int fullRange = frame.color_range == AVCOL_RANGE_JPEG ? 1 : 0;
  sws_setColorspaceDetails(scaler_, coefficients, fullRange, sws_getCoefficients(SWS_CS_DEFAULT), 1,
                           0, 1 << 16, 1 << 16);
  // The texture's rows run from the bottom up: start at the last row and step backwards.
  const int stride = width * 4;
  // For a 4 by 3 picture the stride is 16, so writing starts at byte 32 and moves back to 16, then
  // 0.
  std::uint8_t* destination[4] = {rgba + static_cast<std::ptrdiff_t>(height - 1) * stride, nullptr,
                                  nullptr, nullptr};
  const int lineSizes[4] = {-stride, 0, 0, 0};
  sws_scale(scaler_, frame.data, frame.linesize, 0, frame.height, destination, lineSizes);
}

}  // namespace platform
