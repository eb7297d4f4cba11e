/*
 * Checks Color's conversions to and from HSV and to and from the byte-based Color32, then its
 * grayscale, blending and tinting. The HSV tests build on each other: HSVToRGB is first held
 * against known colours, and then serves to check RGBToHSV by a round trip.
 */
#include "engine/math/color.h"

#include <gtest/gtest.h>

#include "engine/math/mathf.h"

namespace engine {
namespace {

// Hue is a fraction of a full turn, not degrees: 1/3 is green and 1 is red again.
struct HsvCase {
  float h, s, v;
  Color rgb;
};

TEST(ColorTest, HsvToRgbHitsThePrimaryAndSecondaryColours) {
  // With saturation 0 the hue has no effect, and with value 0 neither has any. In the last case
  // the lower channels are v * (1 - s) = 0.5.
  const HsvCase cases[] = {
      {0.0f, 1, 1, Color::red()},          {1.0f / 3, 1, 1, Color::green()},
      {2.0f / 3, 1, 1, Color::blue()},     {1.0f / 6, 1, 1, Color::yellow()},
      {0.5f, 1, 1, Color::cyan()},         {5.0f / 6, 1, 1, Color::magenta()},
      {1.0f, 1, 1, Color::red()},          {0.7f, 0, 0.5f, Color::gray()},
      {0.3f, 1, 0, Color::black()},        {-1.0f / 3, 1, 1, Color::blue()},  // hue wraps
      {0.0f, 0.5f, 1, {1.0f, 0.5f, 0.5f}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Color::HSVToRGB(c.h, c.s, c.v), c.rgb) << c.h << ", " << c.s << ", " << c.v;
  }
}

TEST(ColorTest, RgbToHsvRoundTripsThroughHsvToRgb) {
  // When red is largest and blue exceeds green, the raw hue is negative and has to wrap: (1, 0,
  // 0.99) gives -0.99 / 6, which becomes about 0.835.
  const Color colours[] = {
      {0.2f, 0.4f, 0.9f},  {0.9f, 0.1f, 0.3f}, {0.5f, 0.5f, 0.1f}, {0.05f, 0.8f, 0.6f},
      {1.0f, 0.0f, 0.99f}, {0.3f, 0.3f, 0.3f}, {0, 0, 0},          {1, 1, 1}};
  for (const Color& colour : colours) {
    // -1 lies outside every range checked below, so an output that is not written fails.
    float h = -1, s = -1, v = -1;
    Color::RGBToHSV(colour, &h, &s, &v);
    EXPECT_GE(h, 0.0f);
    EXPECT_LT(h, 1.0f);
    EXPECT_GE(s, 0.0f);
    EXPECT_LE(s, 1.0f);
    EXPECT_EQ(Color::HSVToRGB(h, s, v), colour) << colour << " via " << h << ", " << s << ", " << v;
  }
}

TEST(ColorTest, RgbToHsvOfGreysHasNoHueOrSaturation) {
  float h = -1, s = -1, v = -1;
  // All channels being equal leaves no hue to compute; the result is 0 rather than a division by
  // zero. Alpha plays no part in the value.
  Color::RGBToHSV({0.4f, 0.4f, 0.4f, 0.2f}, &h, &s, &v);
  EXPECT_FLOAT_EQ(h, 0.0f);
  EXPECT_FLOAT_EQ(s, 0.0f);
  EXPECT_FLOAT_EQ(v, 0.4f);
  Color::RGBToHSV(Color::black(), nullptr, &s, nullptr);  // null outputs are allowed
  EXPECT_FLOAT_EQ(s, 0.0f);
}

TEST(ColorTest, EveryByteSurvivesTheTripThroughFloat) {
  for (int value = 0; value < 256; ++value) {
    const auto byte = static_cast<std::uint8_t>(value);
    // Green counts down and alpha runs at half pace, so mixing either up with another channel
    // would show.
    const Color32 original(byte, static_cast<std::uint8_t>(255 - value), byte,
                           static_cast<std::uint8_t>(value / 2));
    EXPECT_EQ(Color32(Color(original)), original) << value;
  }
}

TEST(ColorTest, FloatToByteClampsAndRounds) {
  // 0.5 * 255 = 127.5 goes up to 128, and 0.999 * 255 = 254.7 to 255.
  EXPECT_EQ(Color32(Color(1.5f, -0.2f, 0.5f, 0.999f)), Color32(255, 0, 128, 255));
  // 0.001 * 255 = 0.26 goes down to 0, and 0.003 * 255 = 0.77 up to 1.
  EXPECT_EQ(Color32(Color(0.001f, 0.003f, 1.0f / 255, 254.4f / 255)), Color32(0, 1, 1, 254));
}

TEST(ColorTest, GrayscaleWeighsGreenMost) {
  // White staying at 1 means the channel weights add up to 1.
  EXPECT_FLOAT_EQ(Color::white().Grayscale(), 1.0f);
  EXPECT_FLOAT_EQ(Color::black().Grayscale(), 0.0f);
  EXPECT_GT(Color::green().Grayscale(), Color::red().Grayscale());
  EXPECT_GT(Color::red().Grayscale(), Color::blue().Grayscale());
}

TEST(ColorTest, LerpClampsAndBlendsAlpha) {
  EXPECT_EQ(Color::Lerp(Color::clear(), Color::white(), 0.5f), Color(0.5f, 0.5f, 0.5f, 0.5f));
  EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 4.0f), Color::white());
  // Going twice the way from 0 to 0.5 reaches 1; alpha is 1 at both ends and stays there.
  EXPECT_EQ(Color::LerpUnclamped(Color::black(), Color::gray(), 2.0f), Color::white());
  EXPECT_EQ(Color::red() * Color::yellow(), Color::red());  // tint is per channel
  EXPECT_EQ(Color(), Color::black());                       // opaque by default
}

}  // namespace
}  // namespace engine
