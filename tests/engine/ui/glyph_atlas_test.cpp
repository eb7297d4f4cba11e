/*
 * Checks how glyph squares are packed into a shared texture: when the atlas grows, when it empties
 * itself and starts again, and what it refuses. Find returns the stored glyph or adds it, a
 * changed generation signals that earlier texture coordinates no longer hold, and Apply sends new
 * pixels to the texture. The test face gives a glyph a coverage of its number over 255, so a pixel
 * tells which glyph lies there.
 */
#include "engine/ui/glyph_atlas.h"

#include <gtest/gtest.h>

#include "support/square_glyph_face.h"

namespace {

using namespace engine;

// The coverage the atlas holds for a glyph, read at its centre.
float CoverageAt(const GlyphAtlas& atlas, const AtlasGlyph& glyph) {
  return atlas.texture()->GetPixel(glyph.x + glyph.width / 2, glyph.y + glyph.height / 2).a;
}

class GlyphAtlasTest : public ::testing::Test {
 protected:
  testing_support::SquareGlyphFace face;
};

// 14-pixel squares take 16 pixels with their padding: four to a 32-pixel row.
TEST_F(GlyphAtlasTest, GrowsWhenFullAndKeepsEveryGlyphInPlace) {
  GlyphAtlas atlas(32, 128);
  // Kept as a copy, so that the old position can be compared after the atlas has grown.
  const AtlasGlyph first = *atlas.Find(face, 200, 14.f);
  const Rect firstUv = atlas.UvOf(first);
  const unsigned generation = atlas.generation();
  // Four 16-pixel cells fill 32 x 32, so with glyph 200 already in, the last of these forces the
  // growth.
  for (std::uint32_t glyph = 1; glyph <= 4; ++glyph)
    ASSERT_NE(atlas.Find(face, glyph, 14.f), nullptr);

  EXPECT_GT(atlas.texture()->width() * atlas.texture()->height(), 32 * 32);
  EXPECT_GT(atlas.generation(), generation);
  EXPECT_EQ(atlas.glyphCount(), 5);
  const AtlasGlyph* again = atlas.Find(face, 200, 14.f);
  EXPECT_EQ(again->x, first.x);
  EXPECT_EQ(again->y, first.y);
  EXPECT_FLOAT_EQ(CoverageAt(atlas, *again), 200 / 255.f);
  EXPECT_NE(atlas.UvOf(*again), firstUv);  // the same pixels, a larger texture
  for (std::uint32_t glyph = 1; glyph <= 4; ++glyph)
    EXPECT_FLOAT_EQ(CoverageAt(atlas, *atlas.Find(face, glyph, 14.f)),
                    static_cast<float>(glyph) / 255.f);
}

TEST_F(GlyphAtlasTest, EmptiesAndRepacksWhenItCannotGrow) {
  GlyphAtlas atlas(32, 32);
  for (std::uint32_t glyph = 1; glyph <= 4; ++glyph)
    ASSERT_NE(atlas.Find(face, glyph, 14.f), nullptr);
  const unsigned generation = atlas.generation();
  // The largest size equals the starting size, so the fifth square can only go in once the other
  // four are dropped; hence a count of 1 and a new generation.
  const AtlasGlyph* fifth = atlas.Find(face, 5, 14.f);
  ASSERT_NE(fifth, nullptr);
  EXPECT_EQ(atlas.glyphCount(), 1);
  EXPECT_EQ(atlas.generation(), generation + 1);
  EXPECT_FLOAT_EQ(CoverageAt(atlas, *fifth), 5 / 255.f);
}

TEST_F(GlyphAtlasTest, RefusesAGlyphLargerThanTheLargestAtlas) {
  GlyphAtlas atlas(32, 64);
  EXPECT_EQ(atlas.Find(face, 1, 70.f), nullptr);
  // A refusal leaves the atlas usable for glyphs that do fit.
  EXPECT_NE(atlas.Find(face, 1, 20.f), nullptr);
}

TEST_F(GlyphAtlasTest, BlankGlyphsTakeNoRoom) {
  GlyphAtlas atlas(32, 32);
  const AtlasGlyph* blank = atlas.Find(face, 0, 14.f);
  ASSERT_NE(blank, nullptr);
  EXPECT_EQ(blank->width, 0);
  // Had the blank glyph taken a cell, the fourth square would have emptied the atlas and the count
  // would be lower.
  for (std::uint32_t glyph = 1; glyph <= 4; ++glyph) atlas.Find(face, glyph, 14.f);
  EXPECT_EQ(atlas.glyphCount(), 5);  // four squares filled the atlas beside the blank one
}

TEST_F(GlyphAtlasTest, SizesAreToldApartToAQuarterPixel) {
  GlyphAtlas atlas;
  const AtlasGlyph* ten = atlas.Find(face, 1, 10.f);
  // Sizes go to the nearest quarter: 10.1 becomes 10 and shares the entry, while 10.2 becomes
  // 10.25 and gets its own.
  EXPECT_EQ(atlas.Find(face, 1, 10.1f), ten);
  EXPECT_NE(atlas.Find(face, 1, 10.2f), ten);
  EXPECT_FLOAT_EQ(atlas.Find(face, 1, 10.2f)->rasterSize, 10.25f);
}

TEST_F(GlyphAtlasTest, AppliesOnlyWhenGlyphsWereAdded) {
  GlyphAtlas atlas;
  // Settles whatever a new atlas has pending, so that the counts below come from the added glyph
  // alone.
  atlas.Apply();
  const unsigned start = atlas.texture()->updateCount();
  atlas.Find(face, 1, 10.f);
  atlas.Apply();
  EXPECT_EQ(atlas.texture()->updateCount(), start + 1);
  atlas.Find(face, 1, 10.f);
  atlas.Apply();
  EXPECT_EQ(atlas.texture()->updateCount(), start + 1);
}

}  // namespace
