/*
 * Exercises pixel access in Texture2D, the transfer of pixels to and from a RenderTexture, and the
 * geometry of sprites cut from a texture. The fixture hands each test a fresh 3 x 2 gradient whose
 * colors encode their own coordinates, so a read from the wrong place shows up as a wrong color.
 * It also installs a capturing log sink for the length of the test. The refusal tests count its
 * Error messages exactly, so an extra or missing log line fails them just as a changed pixel does.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/math/math_expectations.h"
#include "engine/render/render_texture.h"
#include "engine/render/sprite.h"
#include "engine/render/texture2d.h"
#include "platform/capture_log_sink.h"

namespace {

using engine::Color;
using engine::Color32;
using engine::Texture2D;
using engine::TextureFormat;
using engine::TextureWrapMode;

// A 3 x 2 texture whose pixel (x, y) has red = x / 4 and green = y / 4.
std::unique_ptr<Texture2D> Gradient() {
  auto texture = std::make_unique<Texture2D>(3, 2);
  // The channels come to 0, 0.25 and 0.5, which stay distinct once rounded to bytes, so
  // comparisons through Color32 still tell columns and rows apart.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) texture->SetPixel(x, y, Color(x / 4.0f, y / 4.0f, 0, 1));
  return texture;
}

class TextureTest : public ::testing::Test {
 protected:
  TextureTest() : log_(std::make_shared<platform::CaptureLogSink>()), scope_(log_) {}

  // Declaration order matters: the sink must exist before scope_ takes it, and gradient_ is built
  // last, with the sink already in place.
  std::shared_ptr<platform::CaptureLogSink> log_;
  platform::ScopedLogSink scope_;
  std::unique_ptr<Texture2D> gradient_ = Gradient();
};

struct AddressCase {
  TextureWrapMode mode;
  int x;
  int y;
  int expectedX;
  int expectedY;
};

class TextureAddressing : public TextureTest, public ::testing::WithParamInterface<AddressCase> {};

TEST_P(TextureAddressing, ReadsOutsideFollowTheWrapMode) {
  Texture2D& texture = *gradient_;
  texture.wrapMode = GetParam().mode;
  EXPECT_EQ(texture.GetPixel(GetParam().x, GetParam().y),
            Color32(Color(GetParam().expectedX / 4.0f, GetParam().expectedY / 4.0f, 0, 1)));
}

// On the 3 x 2 gradient, Repeat takes the non-negative remainder: x 4 gives 1, y 2 gives 0, and
// (-1, -1) gives (2, 1). Clamp goes to the nearest edge, so (4, 2) gives (2, 1).
INSTANTIATE_TEST_SUITE_P(Texture2D, TextureAddressing,
                         ::testing::Values(AddressCase{TextureWrapMode::Repeat, 1, 1, 1, 1},
                                           AddressCase{TextureWrapMode::Repeat, 4, 2, 1, 0},
                                           AddressCase{TextureWrapMode::Repeat, -1, -1, 2, 1},
                                           AddressCase{TextureWrapMode::Clamp, 4, 2, 2, 1},
                                           AddressCase{TextureWrapMode::Clamp, -5, -1, 0, 0}));

TEST_F(TextureTest, PixelsRoundTripAsBytesAndAlphaFollowsTheFormat) {
  Texture2D rgba(2, 1);
  rgba.SetPixel(0, 0, Color(1, 0.5f, 0, 0.25f));
  // Channels are rounded, not cut off: 0.5 * 255 = 127.5 becomes 128 and 0.25 * 255 = 63.75
  // becomes 64.
  EXPECT_EQ(rgba.GetPixels32()[0], Color32(255, 128, 0, 64));
  Texture2D rgb(2, 1, TextureFormat::RGB24);
  rgb.SetPixel(0, 0, Color(1, 0.5f, 0, 0.25f));
  // RGB24 keeps no alpha, so the 0.25 written above reads back as 1.
  EXPECT_EQ(rgb.GetPixel(0, 0).a, 1.0f);
  EXPECT_EQ(rgb.format(), TextureFormat::RGB24);
}

TEST_F(TextureTest, BlocksAreReadAndWrittenRowByRowFromTheBottom) {
  Texture2D& texture = *gradient_;
  // The block holds (1, 0), (2, 0), (1, 1), (2, 1) in that order. In the whole texture a pixel
  // sits at y * 3 + x, which gives the indices 2 and 4 below.
  const std::vector<Color> block = texture.GetPixels(1, 0, 2, 2);
  ASSERT_EQ(block.size(), 4u);
  EXPECT_EQ(Color32(block[1]), texture.GetPixels32()[2]);  // (2, 0)
  EXPECT_EQ(Color32(block[2]), texture.GetPixels32()[4]);  // (1, 1)

  // Covers x 0 and 1 of the upper row, so (2, 1) must keep its gradient color.
  texture.SetPixels(0, 1, 2, 1, std::vector<Color>{Color::blue(), Color::white()});
  EXPECT_EQ(texture.GetPixel(1, 1), Color::white());
  EXPECT_EQ(texture.GetPixel(2, 1), Color32(Color(0.5f, 0.25f, 0, 1)));
  EXPECT_EQ(texture.GetPixels().size(), 6u);
}

TEST_F(TextureTest, WritesOutsideOrOfTheWrongSizeAreRefused) {
  Texture2D& texture = *gradient_;
  const std::vector<Color32> before = texture.GetPixels32();
  // Unlike reads, writes do not wrap. Column 3 is one past the edge, 5 pixels cannot fill 6, and a
  // block of width 2 from column 2 would need column 3. The block read below fails likewise, which
  // makes four errors.
  texture.SetPixel(3, 0, Color::white());
  texture.SetPixels(std::vector<Color>(5, Color::white()));
  texture.SetPixels(2, 1, 2, 1, std::vector<Color>(2, Color::white()));
  EXPECT_TRUE(texture.GetPixels(2, 0, 2, 1).empty());
  EXPECT_EQ(texture.GetPixels32(), before);
  EXPECT_EQ(log_->Messages(platform::LogLevel::Error).size(), 4u);
  EXPECT_TRUE(log_->Contains("Texture2D.SetPixels: 5 pixels given, 6 needed"));
}

TEST_F(TextureTest, ApplyCountsUpdatesAndReinitializeClears) {
  Texture2D& texture = *gradient_;
  EXPECT_EQ(texture.updateCount(), 0u);
  texture.Apply();
  texture.Apply();
  EXPECT_EQ(texture.updateCount(), 2u);
  texture.Reinitialize(4, 5, TextureFormat::ARGB32);
  EXPECT_EQ(texture.width(), 4);
  EXPECT_EQ(texture.GetPixels32().size(), 20u);
  EXPECT_EQ(texture.GetPixel(3, 4), Color::clear());
  EXPECT_TRUE(engine::testing::Near(texture.texelSize(), engine::Vector2(0.25f, 0.2f)));
}

TEST_F(TextureTest, InvalidSizesBecomeOnePixel) {
  // Width and height are corrected separately, with one error for each.
  Texture2D texture(0, -3);
  EXPECT_EQ(texture.width(), 1);
  EXPECT_EQ(texture.height(), 1);
  EXPECT_EQ(log_->Messages(platform::LogLevel::Error).size(), 2u);
}

TEST_F(TextureTest, RenderTexturePixelsCanBeReadBack) {
  engine::RenderTexture target(4, 2, 24);
  EXPECT_EQ(target.depth(), 24);
  target.Clear(Color::green());
  std::vector<Color32> frame(8, Color32(10, 20, 30, 255));
  frame[5] = Color32(200, 100, 50, 255);  // (1, 1)
  target.WritePixels(frame);
  // Clear and WritePixels each count as an update.
  EXPECT_EQ(target.updateCount(), 2u);
  EXPECT_EQ(target.GetPixel(1, 1), Color32(200, 100, 50, 255));

  Texture2D copy(2, 2, TextureFormat::RGB24);
  // The source rectangle starts at (1, 0), so source (1, 1) lands on (0, 1) and source (2, 0) on
  // (1, 0).
  copy.ReadPixels(target, {1, 0, 2, 2}, 0, 0);
  EXPECT_EQ(Color32(copy.GetPixel(0, 1)), Color32(200, 100, 50, 255));
  EXPECT_EQ(Color32(copy.GetPixel(1, 0)), Color32(10, 20, 30, 255));

  copy.ReadPixels(target, {3, 0, 2, 1}, 0, 0);  // runs past the source's right edge
  target.WritePixels(std::vector<Color32>(3));
  EXPECT_EQ(log_->Messages(platform::LogLevel::Error).size(), 2u);
  engine::RenderTexture odd(2, 2, 8);
  EXPECT_EQ(odd.depth(), 24);
}

TEST_F(TextureTest, SpritesCoverPartOfATexture) {
  auto texture = std::make_shared<Texture2D>(256, 128);
  auto sprite = engine::Sprite::Create(texture, {0, 0, 256, 128}, {0.5f, 0.5f});
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->texture(), texture);
  // The pivot is given as a fraction of the rectangle but kept in pixels: 0.5 * 256 = 128.
  EXPECT_EQ(sprite->pivot(), engine::Vector2(128, 64));
  EXPECT_TRUE(engine::testing::Near(sprite->bounds().center, engine::Vector3::zero()));
  EXPECT_TRUE(engine::testing::Near(sprite->bounds().size(), engine::Vector3(2.56f, 1.28f, 0)));

  // At 50 pixels per unit the 100 pixel square is 2 units wide, and with the pivot in its corner
  // the center lies at (1, 1). The sprite above, without that argument, gets 100 pixels per unit.
  auto corner = engine::Sprite::Create(texture, {0, 0, 100, 100}, {0, 0}, 50);
  EXPECT_TRUE(engine::testing::Near(corner->bounds().center, engine::Vector3(1, 1, 0)));

  // The rectangle would reach x = 300 in a texture 256 wide.
  EXPECT_EQ(engine::Sprite::Create(texture, {200, 0, 100, 100}, {0.5f, 0.5f}), nullptr);
  EXPECT_EQ(engine::Sprite::Create(nullptr, {0, 0, 1, 1}, {0.5f, 0.5f}), nullptr);
  EXPECT_EQ(log_->Messages(platform::LogLevel::Error).size(), 2u);
}

}  // namespace
