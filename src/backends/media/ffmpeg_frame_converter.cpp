/*
 * Turns a decoded AVFrame into tightly packed Y, U and V planes and notes the matrix and range
 * they are in. Planar 8-bit 4:2:0 is copied row by row, while any other layout goes through a
 * libswscale context kept from one call to the next. The caller's plane vectors are resized in
 * place, so their storage is reused while the picture size stays the same.
 */
#include "backends/media/ffmpeg_frame_converter.h"

#include <cstring>

namespace platform {
namespace {

// A stride can be larger than the width: 1918 pixels may sit in rows of 1920 bytes, and one block
// copy would carry the padding into the plane. The signed offset also lets a negative stride work.
void CopyRows(const std::uint8_t* from, int stride, int width, int height,
              std::vector<std::uint8_t>& to) {
  to.resize(static_cast<std::size_t>(width) * height);
  for (int row = 0; row < height; ++row)
    std::memcpy(to.data() + static_cast<std::size_t>(row) * width,
                from + static_cast<std::ptrdiff_t>(row) * stride, static_cast<std::size_t>(width));
}

}  // namespace

void FfmpegFrameConverter::Copy(const AVFrame& frame, YuvPlanes& planes) {
  const auto format = static_cast<AVPixelFormat>(frame.format);
  planes.width = frame.width;
  planes.height = frame.height;
  planes.matrix = frame.colorspace == AVCOL_SPC_BT709 ? YuvMatrix::Bt709 : YuvMatrix::Bt601;
  // The "J" formats are full range whatever the frame says.
  planes.fullRange = frame.color_range == AVCOL_RANGE_JPEG || format == AV_PIX_FMT_YUVJ420P;
  const int chromaWidth = planes.chromaWidth();
  const int chromaHeight = planes.chromaHeight();
  if (format == AV_PIX_FMT_YUV420P || format == AV_PIX_FMT_YUVJ420P) {
    CopyRows(frame.data[0], frame.linesize[0], frame.width, frame.height, planes.y);
    CopyRows(frame.data[1], frame.linesize[1], chromaWidth, chromaHeight, planes.u);
    CopyRows(frame.data[2], frame.linesize[2], chromaWidth, chromaHeight, planes.v);
    return;
  }
  // Other layouts keep their matrix and range: the conversion only resamples the chroma.
  const AVPixelFormat target = planes.fullRange ? AV_PIX_FMT_YUVJ420P : AV_PIX_FMT_YUV420P;
  // sws_getCachedContext frees the context it is given when the settings differ, so ownership is
  // released to it first; with get() the old pointer would be freed twice.
  scaler_.reset(sws_getCachedContext(scaler_.release(), frame.width, frame.height, format,
                                     frame.width, frame.height, target, SWS_BILINEAR, nullptr,
                                     nullptr, nullptr));
  planes.y.resize(static_cast<std::size_t>(frame.width) * frame.height);
  planes.u.resize(static_cast<std::size_t>(chromaWidth) * chromaHeight);
  planes.v.resize(planes.u.size());
  if (!scaler_) {
    planes.width = planes.height = 0;  // incomplete: shown as nothing, never as old memory
    return;
  }
  std::uint8_t* destination[4] = {planes.y.data(), planes.u.data(), planes.v.data(), nullptr};
  const int strides[4] = {frame.width, chromaWidth, chromaWidth, 0};
  sws_scale(scaler_.get(), frame.data, frame.linesize, 0, frame.height, destination, strides);
}

}  // namespace platform
