#include "content_store/bundles/sprite_data.h"

#include <gtest/gtest.h>

namespace bundles {
namespace {

TEST(SpriteDataTest, AWrittenSpriteReadsBackAndAnOversizedOneIsRefused) {
  const SpriteData sprite{.texture = "sheet", .rect = engine::Rect{1, 2, 30, 40}};
  auto read = ReadSpriteData(WriteSpriteData(sprite));
  ASSERT_TRUE(read) << read.Error();
  EXPECT_EQ(read.Value().texture, "sheet");

  // Thousands of keys are refused by size before any of them is parsed.
  std::string padded = R"({"texture": "sheet")";
  while (padded.size() <= kMaxSpriteBytes) padded += R"(, "pivot": [0.5, 0.5])";
  auto refused = ReadSpriteData(padded + "}");
  ASSERT_FALSE(refused);
  EXPECT_NE(refused.Error().find("more than the 4096 allowed"), std::string::npos)
      << refused.Error();
}

}  // namespace
}  // namespace bundles
