/*
 * Checks that SVG text is drawn into RGBA pixels at a given scale. The tests hand the bytes of a
 * short picture to Rasterise and get either an image, whose size and pixels are compared, or an
 * error saying why not. kHalves serves the drawing test and, cut short or with an unusable scale,
 * the refusals too.
 */
#include "backends/codec/rsvg_vector_rasteriser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

std::vector<std::uint8_t> PixelAt(const Image& image, int x, int y) {
  auto first = image.rgba.begin() + (static_cast<std::ptrdiff_t>(y) * image.width + x) * 4;
  return {first, first + 4};
}

// A 10 x 8 picture: its left half opaque red, its right half blue at half opacity.
const std::string kHalves = R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="8">
  <rect x="0" y="0" width="5" height="8" fill="#FF0000"/>
  <rect x="5" y="0" width="5" height="8" fill="#0000FF" fill-opacity="0.5"/>
</svg>)";

TEST(RsvgVectorRasteriserTest, DrawsThePictureAtItsScaleWithStraightAlpha) {
  const RsvgVectorRasteriser rasteriser;
  for (const float scale : {1.f, 3.f, 0.5f}) {
    SCOPED_TRACE(scale);
    const auto image = rasteriser.Rasterise(Bytes(kHalves), scale);
    ASSERT_TRUE(image) << image.Error();
    // The scales are chosen so that the sizes stay whole, 5x4 at 0.5, and the cast cuts nothing
    // off.
    EXPECT_EQ(image.Value().width, static_cast<int>(10 * scale));
    EXPECT_EQ(image.Value().height, static_cast<int>(8 * scale));
    EXPECT_EQ(PixelAt(image.Value(), 0, 0), (std::vector<std::uint8_t>{255, 0, 0, 255}));
    // The corner farthest from the red half. At scale 0.5 the halves meet at x = 2.5, inside
    // column 2, so column 4 is purely blue.
    const auto blue = PixelAt(image.Value(), image.Value().width - 1, image.Value().height - 1);
    EXPECT_EQ(blue[0], 0);
    // With the colour multiplied by its alpha, blue would be about 128 here; straight alpha keeps
    // it at 255.
    EXPECT_EQ(blue[2], 255) << "the colour is not darkened by its opacity";
    EXPECT_NEAR(blue[3], 128, 1);
  }
}

TEST(RsvgVectorRasteriserTest, APictureWithOnlyAViewBoxTakesItsSize) {
  const auto image = RsvgVectorRasteriser().Rasterise(
      Bytes(
          R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 12"><rect width="24" height="12"/></svg>)"),
      2.f);
  ASSERT_TRUE(image) << image.Error();
  EXPECT_EQ(image.Value().width, 48);
  EXPECT_EQ(image.Value().height, 24);
}

TEST(RsvgVectorRasteriserTest, BadFilesAndSizesAreRefusedSayingWhy) {
  struct Case {
    const char* name;
    std::string file;
    float scale;
    const char* error;
  };
  // Sixty characters of kHalves end inside the opening svg tag. A scale of 5000 would make the
  // picture 50000 pixels wide.
  const std::vector<Case> cases = {
      {"not XML", "a PNG, perhaps", 1.f, "not an SVG picture: "},
      {"cut short", kHalves.substr(0, 60), 1.f, "not an SVG picture: "},
      {"no size", R"(<svg xmlns="http://www.w3.org/2000/svg"><rect width="4" height="4"/></svg>)",
       1.f, "the SVG picture has no size"},
      {"no scale", kHalves, 0.f, "the scale must be above 0"},
      {"too large", kHalves, 5000.f, "more than the limit of 8192x8192"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto image = RsvgVectorRasteriser().Rasterise(Bytes(c.file), c.scale);
    ASSERT_FALSE(image);
    // The table holds only a part of each message, since the details of a parse error may follow
    // the colon.
    EXPECT_NE(image.Error().find(c.error), std::string::npos) << image.Error();
  }
}

}  // namespace
}  // namespace platform
