/*
 * Checks the picture codec in both directions: files in several pixel layouts must decode to RGBA,
 * PNG must give back the same pixels and JPEG nearly the same. EncodeWithOpenCv writes files
 * without the codec under test, Gradient makes pictures whose neighbouring pixels differ, and
 * ClaimingSize changes the size a header states. The remaining tests cover refusals: damaged
 * files, pictures over the limits, pixels that do not fit their size, and qualities outside 0 to
 * 100.
 */
#include "backends/codec/opencv_image_codec.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

namespace platform {
namespace {

// Files written straight by OpenCV, whose channel order is blue, green, red (alpha).
std::vector<std::uint8_t> EncodeWithOpenCv(const cv::Mat& pixels, const char* extension) {
  std::vector<std::uint8_t> file;
  EXPECT_TRUE(cv::imencode(extension, pixels, file));
  return file;
}

// Copies the four bytes of one pixel. Rows follow each other without padding, so (2, 1) in a
// picture 3 wide is pixel 1 * 3 + 2 = 5, at byte 20. The coordinates are not checked and must lie
// inside the picture.
std::vector<std::uint8_t> PixelAt(const Image& image, int x, int y) {
  auto first = image.rgba.begin() + (static_cast<std::ptrdiff_t>(y) * image.width + x) * 4;
  return {first, first + 4};
}

// Each channel follows its own rule, and alpha falls by one a column from 255, so swapped
// channels, swapped axes or a lost alpha show up in a comparison.
Image Gradient(int width, int height) {
  Image image{width, height, {}};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      image.rgba.insert(image.rgba.end(),
                        {static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 11),
                         static_cast<std::uint8_t>(x + y), static_cast<std::uint8_t>(255 - x)});
  return image;
}

class OpenCvImageCodecTest : public ::testing::Test {
 protected:
  OpenCvImageCodec codec;
};

TEST_F(OpenCvImageCodecTest, DecodesEveryPixelLayoutToRgbaInReadingOrder) {
  cv::Mat colour(2, 3, CV_8UC3, cv::Scalar(0, 0, 255));  // red
  colour.at<cv::Vec3b>(1, 2) = {255, 0, 0};              // blue, bottom right
  cv::Mat withAlpha(1, 1, CV_8UC4, cv::Scalar(10, 20, 30, 40));
  cv::Mat grey(1, 1, CV_8UC1, cv::Scalar(77));
  // 257 * 100 is the 16-bit form of 100, just as 65535 = 257 * 255 is that of 255. Given as blue,
  // green, red, the pixel is expected as 255, 100, 0.
  cv::Mat deep(1, 1, CV_16UC3, cv::Scalar(0, 257 * 100, 65535));

  struct Case {
    const char* what;
    std::vector<std::uint8_t> file;
    int width, height, x, y;
    std::vector<std::uint8_t> pixel;
  };
  const Case cases[] = {
      {"colour PNG, top left", EncodeWithOpenCv(colour, ".png"), 3, 2, 0, 0, {255, 0, 0, 255}},
      {"colour PNG, bottom right", EncodeWithOpenCv(colour, ".png"), 3, 2, 2, 1, {0, 0, 255, 255}},
      {"PNG with alpha", EncodeWithOpenCv(withAlpha, ".png"), 1, 1, 0, 0, {30, 20, 10, 40}},
      {"grey PNG", EncodeWithOpenCv(grey, ".png"), 1, 1, 0, 0, {77, 77, 77, 255}},
      {"16-bit PNG", EncodeWithOpenCv(deep, ".png"), 1, 1, 0, 0, {255, 100, 0, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto image = codec.Decode(c.file);
    ASSERT_TRUE(image) << image.Error();
    EXPECT_EQ(image.Value().width, c.width);
    EXPECT_EQ(image.Value().height, c.height);
    EXPECT_EQ(image.Value().rgba.size(), static_cast<std::size_t>(c.width * c.height * 4));
    EXPECT_EQ(PixelAt(image.Value(), c.x, c.y), c.pixel);
  }
}

TEST_F(OpenCvImageCodecTest, PngRoundTripsExactlyIncludingAlpha) {
  const Image original = Gradient(17, 5);
  auto png = codec.EncodePng(original);
  ASSERT_TRUE(png) << png.Error();
  auto decoded = codec.Decode(png.Value());
  ASSERT_TRUE(decoded) << decoded.Error();
  EXPECT_EQ(decoded.Value(), original);
}

TEST_F(OpenCvImageCodecTest, JpegKeepsTheSizeAndColourApproximatelyAndDropsAlpha) {
  Image flat{16, 8, {}};
  // One flat colour leaves no edges for JPEG to blur, so a tolerance of 4 is enough. The alpha of
  // 10 has no place in a JPEG and comes back as 255.
  for (int i = 0; i < 16 * 8; ++i) flat.rgba.insert(flat.rgba.end(), {200, 40, 90, 10});
  auto jpeg = codec.EncodeJpeg(flat, 90);
  ASSERT_TRUE(jpeg) << jpeg.Error();
  auto decoded = codec.Decode(jpeg.Value());
  ASSERT_TRUE(decoded) << decoded.Error();
  EXPECT_EQ(decoded.Value().width, 16);
  EXPECT_EQ(decoded.Value().height, 8);
  const std::vector<std::uint8_t> pixel = PixelAt(decoded.Value(), 5, 5);
  EXPECT_NEAR(pixel[0], 200, 4);
  EXPECT_NEAR(pixel[1], 40, 4);
  EXPECT_NEAR(pixel[2], 90, 4);
  EXPECT_EQ(pixel[3], 255);
}

TEST_F(OpenCvImageCodecTest, LowerJpegQualityGivesASmallerFile) {
  Image noise{64, 64, {}};
  // The fixed seed repeats the same noise on each run with the same C library. Noise compresses
  // badly, so the quality shows clearly in the file size.
  std::srand(7);
  for (int i = 0; i < 64 * 64 * 4; ++i)
    noise.rgba.push_back(static_cast<std::uint8_t>(std::rand()));
  auto low = codec.EncodeJpeg(noise, 0);
  auto high = codec.EncodeJpeg(noise, 100);
  ASSERT_TRUE(low && high);
  EXPECT_LT(low.Value().size(), high.Value().size());
}

TEST_F(OpenCvImageCodecTest, RefusesDataThatIsNotAWholePngOrJpeg) {
  const std::vector<std::uint8_t> png = codec.EncodePng(Gradient(8, 8)).Value();
  const std::vector<std::uint8_t> jpeg = codec.EncodeJpeg(Gradient(8, 8), 90).Value();
  // The first 8 bytes are the PNG signature, so a check of the signature alone would accept this
  // file.
  std::vector<std::uint8_t> garbledPng(png.begin(), png.begin() + 8);
  garbledPng.resize(200, 0xAB);
  const std::pair<const char*, std::vector<std::uint8_t>> cases[] = {
      {"nothing", {}},
      {"text", {'h', 'e', 'l', 'l', 'o'}},
      {"a GIF", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}},
      {"PNG signature only", {png.begin(), png.begin() + 8}},
      {"PNG cut in half", {png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2)}},
      {"PNG signature and garbage", garbledPng},
      {"JPEG start marker and garbage", {0xFF, 0xD8, 0xFF, 0x00, 0x01, 0x02}},
      // libjpeg only warns about these and fills in grey.
      {"JPEG without its end", {jpeg.begin(), jpeg.end() - 2}},
      {"JPEG cut in its data", {jpeg.begin(), jpeg.end() - 40}},
  };
  for (const auto& [what, file] : cases) {
    auto image = codec.Decode(file);
    EXPECT_FALSE(image) << what;
    EXPECT_FALSE(image.Error().empty()) << what;
  }
}

// The file as it is, but with the size in its header replaced.
std::vector<std::uint8_t> ClaimingSize(std::vector<std::uint8_t> file, int width, int height) {
  // Writes the low 16 bits, high byte first, as PNG and JPEG both store numbers: 16000 is 0x3E80
  // and becomes 3E 80.
  const auto put16 = [&](std::size_t at, int value) {
    file[at] = static_cast<std::uint8_t>(value >> 8);
    file[at + 1] = static_cast<std::uint8_t>(value);
  };
  if (file[0] == 0x89) {  // PNG: width and height at 16 and 20, four bytes each
    // Only the lower two bytes of each field are written, as the upper two are 0 in a small
    // picture. The header's checksum is left as it was and no longer fits, so the size has to be
    // judged before the decoder rejects the file for that.
    put16(18, width);
    put16(22, height);
    return file;
  }
  // Steps through the JPEG's segments, starting after the two-byte start marker. A segment is a
  // two-byte marker and a length that counts its own two bytes, hence 2 + length. Marker 0xC0 is
  // the baseline frame header: after the length comes one byte of precision, then the height at
  // offset 5 and the width at 7. Without such a segment the file comes back unchanged.
  for (std::size_t at = 2; at + 9 < file.size(); at += 2 + (file[at + 2] << 8 | file[at + 3]))
    if (file[at + 1] == 0xC0) {
      put16(at + 5, height);
      put16(at + 7, width);
      break;
    }
  return file;
}

// A 682-byte bundle held a JPEG claiming 16000x16000 pixels; decoding allocated all of them.
TEST_F(OpenCvImageCodecTest, PicturesBeyondTheLimitAreRefusedBeforeDecoding) {
  const auto png = codec.EncodePng(Gradient(4, 3)).Value();
  const auto jpeg = codec.EncodeJpeg(Gradient(4, 3), 90).Value();
  // 8193 is one past the limit, tried once as a width and once as a height, so that both sides are
  // checked.
  for (const auto& file : {ClaimingSize(png, 16000, 16000), ClaimingSize(jpeg, 16000, 16000),
                           ClaimingSize(jpeg, 8193, 3), ClaimingSize(png, 4, 8193)}) {
    auto image = codec.Decode(file);
    ASSERT_FALSE(image);
    EXPECT_NE(image.Error().find("more than the limit of 8192x8192"), std::string::npos)
        << image.Error();
  }

  // Within the sides, past the pixels: a square of the largest side would take 256 MB.
  auto square = codec.Decode(ClaimingSize(png, 8192, 8192));
  ASSERT_FALSE(square);
  // 8192 * 8192 is 67,108,864, twice the allowed count, so the message names the pixels and not
  // the sides.
  EXPECT_EQ(square.Error(),
            "The image is 8192x8192 pixels, more than the limit of 33554432 pixels");

  // The 4x3 picture meets all three limits exactly and must pass, so the limits are inclusive. 5x3
  // goes over the width and 4x4 over the height, and both also exceed 12 pixels.
  const OpenCvImageCodec small({.maxWidth = 4, .maxHeight = 3, .maxPixels = 12});
  EXPECT_TRUE(small.Decode(jpeg));
  EXPECT_FALSE(small.Decode(codec.EncodePng(Gradient(5, 3)).Value()));
  EXPECT_FALSE(small.Decode(codec.EncodePng(Gradient(4, 4)).Value()));
  // The sides keep their default limits here, so only the count refuses the picture: 4 * 3 = 12 is
  // over 11.
  const OpenCvImageCodec fewPixels({.maxPixels = 11});
  EXPECT_FALSE(fewPixels.Decode(jpeg));
}

TEST_F(OpenCvImageCodecTest, RefusesToEncodePixelsThatDoNotMatchTheSizeOrABadQuality) {
  // 2x2 needs 16 bytes: 15 is one short and 20 is a pixel too many. -1 times -4 also makes 4
  // pixels and 16 bytes, so a check of the product alone would let it through.
  const Image cases[] = {
      {0, 0, {}},
      {2, 2, std::vector<std::uint8_t>(15)},
      {2, 2, std::vector<std::uint8_t>(20)},
      {-1, -4, std::vector<std::uint8_t>(16)},
  };
  for (const Image& image : cases) {
    EXPECT_FALSE(codec.EncodePng(image))
        << image.width << "x" << image.height << " with " << image.rgba.size();
    EXPECT_FALSE(codec.EncodeJpeg(image, 80))
        << image.width << "x" << image.height << " with " << image.rgba.size();
  }
  const Image valid = Gradient(2, 2);
  EXPECT_FALSE(codec.EncodeJpeg(valid, -1));
  EXPECT_FALSE(codec.EncodeJpeg(valid, 101));
}

}  // namespace
}  // namespace platform
