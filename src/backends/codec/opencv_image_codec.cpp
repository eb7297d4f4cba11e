/*
 * Turns picture files into 8-bit RGBA pixels and back with OpenCV. Decoding reads the size from
 * the file's header and holds it against the limits before OpenCV unpacks anything, then brings
 * whatever depth and channel count comes out to RGBA. Both encoders share one path that checks the
 * pixel buffer, reorders the channels and writes the file in memory. OpenCV's exceptions are
 * caught here and become failed results.
 */
#include "backends/codec/opencv_image_codec.h"

#include <algorithm>
#include <limits>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <optional>
#include <string>

#include "platform/codec/image_header.h"

namespace platform {
namespace {

using EncodeResult = Result<std::vector<std::uint8_t>>;

// Gives the problem as text, or nothing when the buffer holds exactly width x height RGBA pixels.
// `ToOpenCv` relies on this, as it reads the buffer by the stated size alone.
std::optional<std::string> CheckPixels(const Image& image) {
  if (image.width <= 0 || image.height <= 0)
    return "an image of " + std::to_string(image.width) + "x" + std::to_string(image.height) +
           " pixels has no pixels";
  const std::size_t pixels = image.rgba.size() / 4;
  // Divides rather than multiplying the sides, so huge sizes cannot overflow into a match. For 3x2
  // pixels, 24 bytes make 6 pixels, which divide evenly by 3 into 2 rows.
  if (image.rgba.size() % 4 != 0 || pixels % static_cast<std::size_t>(image.width) != 0 ||
      pixels / static_cast<std::size_t>(image.width) != static_cast<std::size_t>(image.height))
    return "an image of " + std::to_string(image.width) + "x" + std::to_string(image.height) +
           " pixels needs " +
           std::to_string(4ull * static_cast<unsigned>(image.width) *
                          static_cast<unsigned>(image.height)) +
           " bytes of RGBA, not " + std::to_string(image.rgba.size());
  return std::nullopt;
}

// OpenCV orders colour channels blue, green, red.
cv::Mat ToOpenCv(const Image& image, int conversion) {
  // A view of the caller's pixels, not a copy. The cast only satisfies the constructor: the
  // conversion reads from here and writes to a new matrix.
  const cv::Mat rgba(image.height, image.width, CV_8UC4,
                     const_cast<std::uint8_t*>(image.rgba.data()));
  cv::Mat converted;
  cv::cvtColor(rgba, converted, conversion);
  return converted;
}

// Other channel counts, such as 2, have no conversion and make `Decode` refuse the picture.
std::optional<int> ToRgbaConversion(int channels) {
  switch (channels) {
    case 1:
      return cv::COLOR_GRAY2RGBA;
    case 3:
      return cv::COLOR_BGR2RGBA;
    case 4:
      return cv::COLOR_BGRA2RGBA;
  }
  return std::nullopt;
}

EncodeResult Encode(const Image& image, const char* extension, int conversion,
                    const std::vector<int>& parameters) {
  if (auto problem = CheckPixels(image))
    return EncodeResult::Failure(std::string("Cannot encode ") + extension + ": " + *problem);
  // OpenCV reports trouble in two ways, by returning false and by throwing; both end as a failure.
  try {
    std::vector<std::uint8_t> file;
    if (!cv::imencode(extension, ToOpenCv(image, conversion), file, parameters))
      return EncodeResult::Failure(std::string("Could not encode ") + extension);
    return EncodeResult::Success(std::move(file));
  } catch (const cv::Exception& error) {
    return EncodeResult::Failure(std::string("Could not encode ") + extension + ": " +
                                 error.what());
  }
}

}  // namespace

Result<Image> OpenCvImageCodec::Decode(std::span<const std::uint8_t> file) const {
  if (file.empty()) return Result<Image>::Failure("No image data");
  // A small file can declare an enormous picture, so the declared size is judged before memory is
  // spent on its pixels.
  const Result<ImageSize> declared = ReadImageSize(file);
  if (!declared) return Result<Image>::Failure(declared.Error());
  const ImageSize size = declared.Value();
  if (std::string refused = limits_.Refusal(size.width, size.height); !refused.empty())
    return Result<Image>::Failure(std::move(refused));
  // The matrix below takes its column count, here the file's length, as an int.
  if (file.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
    return Result<Image>::Failure("The image file is too large");
  try {
    const cv::Mat encoded(1, static_cast<int>(file.size()), CV_8UC1,
                          const_cast<std::uint8_t*>(file.data()));
    // Unchanged keeps the alpha channel and 16-bit depth, and leaves any EXIF rotation unapplied,
    // so the sides can be compared with those in the header.
    cv::Mat decoded = cv::imdecode(encoded, cv::IMREAD_UNCHANGED);
    if (decoded.empty() || decoded.cols != size.width || decoded.rows != size.height)
      return Result<Image>::Failure("The image data is damaged or incomplete");
    // 65535 / 257 is 255, so the full 16-bit range maps onto the 8-bit one; 32896 becomes 128.
    if (decoded.depth() == CV_16U) decoded.convertTo(decoded, CV_8U, 1.0 / 257.0);
    const std::optional<int> conversion = ToRgbaConversion(decoded.channels());
    if (decoded.depth() != CV_8U || !conversion)
      return Result<Image>::Failure("The image has an unsupported pixel format");
    cv::Mat rgba;
    cv::cvtColor(decoded, rgba, *conversion);
    // The conversion allocated this matrix in one piece without gaps between rows, so the whole
    // range can be copied at once.
    Image image{rgba.cols, rgba.rows, std::vector<std::uint8_t>(rgba.datastart, rgba.dataend)};
    return Result<Image>::Success(std::move(image));
  } catch (const cv::Exception& error) {
    return Result<Image>::Failure(std::string("The image could not be decoded: ") + error.what());
  }
}

EncodeResult OpenCvImageCodec::EncodePng(const Image& image) const {
  return Encode(image, ".png", cv::COLOR_RGBA2BGRA, {});
}

EncodeResult OpenCvImageCodec::EncodeJpeg(const Image& image, int quality) const {
  if (quality < 0 || quality > 100)
    return EncodeResult::Failure("JPEG quality must lie between 0 and 100, not " +
                                 std::to_string(quality));
  // JPEG has no alpha: the channel is dropped and the colours stay as they are, not blended with a
  // background.
  return Encode(image, ".jpg", cv::COLOR_RGBA2BGR, {cv::IMWRITE_JPEG_QUALITY, quality});
}

}  // namespace platform
