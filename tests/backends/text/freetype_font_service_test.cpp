/*
 * Checks FreeTypeFontService and its faces against real font files: how opening and loading fail,
 * and what shaping, metrics and rasterizing return. The failure tests open a temporary folder that
 * each case fills in its own way, while the others share the faces from InterfaceFonts(). Text
 * goes through Shape first, which yields glyph numbers, advances and clusters; those glyph numbers
 * are then what Rasterize takes. The expectations are mostly proportions and tolerances instead of
 * exact pixels.
 */
#include "backends/text/freetype_font_service.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numeric>
#include <ostream>
#include <set>
#include <string>

#include "support/interface_fonts.h"
#include "support/temporary_folder.h"

namespace {

using platform::FontFace;
using platform::FontWeight;
using platform::FreeTypeFontService;
constexpr auto kLeftToRight = platform::TextDirection::LeftToRight;

const FontFace& Regular() { return testing_support::InterfaceFonts()->face(FontWeight::Regular); }
const FontFace& Bold() { return testing_support::InterfaceFonts()->face(FontWeight::Bold); }

// Adds up the advances of the whole run shaped at once, so kerning between neighbours is part of
// the sum. Measuring letters one at a time and adding the results leaves it out, which is what the
// "AV" check compares.
float Width(const FontFace& face, std::u32string_view text, float size) {
  float width = 0.f;
  for (const platform::ShapedGlyph& glyph : face.Shape(text, size, kLeftToRight))
    width += glyph.xAdvance;
  return width;
}

struct MissingCase {
  const char* name;
  // Fills the temporary folder before the service opens it.
  std::function<void(const std::filesystem::path&)> prepare;
  const char* file;     // named in the error
  const char* problem;  // said in the error
};

// Lets the test framework print a case by its name when it fails.
std::ostream& operator<<(std::ostream& out, const MissingCase& c) { return out << c.name; }

class FontFilesMissing : public ::testing::TestWithParam<MissingCase> {};

TEST_P(FontFilesMissing, IsAClearErrorNamingThePath) {
  testing_support::TemporaryFolder folder;
  GetParam().prepare(folder.path());
  const auto opened = FreeTypeFontService::Open(folder.path());
  ASSERT_FALSE(opened.IsOk());
  // The full path is looked for, not just the file name, so the message must say which folder was
  // searched.
  EXPECT_NE(opened.Error().find((folder / GetParam().file).string()), std::string::npos)
      << opened.Error();
  EXPECT_NE(opened.Error().find(GetParam().problem), std::string::npos) << opened.Error();
}

// With the regular face in place, the bold one is the file that is absent, so the error has to
// name that one.
void CopyRegular(const std::filesystem::path& folder) {
  std::filesystem::copy_file(
      FreeTypeFontService::InstalledFontsFolder() / FreeTypeFontService::kRegularFile,
      folder / FreeTypeFontService::kRegularFile);
}

INSTANTIATE_TEST_SUITE_P(
    Backends, FontFilesMissing,
    ::testing::Values(
        MissingCase{"no_fonts", [](const auto&) {}, FreeTypeFontService::kRegularFile, "not found"},
        MissingCase{"no_bold_face", CopyRegular, FreeTypeFontService::kBoldFile, "not found"},
        MissingCase{"not_a_font",
                    [](const std::filesystem::path& folder) {
                      // The stream is a temporary and closes at the end of this statement, so the
                      // text is on disk before Open reads the folder.
                      std::ofstream(folder / FreeTypeFontService::kRegularFile) << "not a font";
                    },
                    FreeTypeFontService::kRegularFile, "cannot be read"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FreeTypeFontService, LoadsOtherFacesAndRefusesMissingOnes) {
  const auto& fonts = *testing_support::InterfaceFonts();
  const auto mono =
      fonts.LoadFace(FreeTypeFontService::InstalledFontsFolder() / "DejaVuSansMono.ttf");
  ASSERT_TRUE(mono.IsOk()) << mono.Error();
  // Monospaced: every character as wide as the next.
  EXPECT_FLOAT_EQ(Width(*mono.Value(), U"i", 20), Width(*mono.Value(), U"W", 20));
  const auto missing = fonts.LoadFace("/no/such/font.ttf");
  EXPECT_EQ(missing.Error(), "Font file not found: /no/such/font.ttf");
}

TEST(FreeTypeFontFace, ShapesWithRealAdvancesAndKerning) {
  const FontFace& face = Regular();
  EXPECT_LT(Width(face, U"i", 20), Width(face, U"W", 20) / 2);
  // "AV" kerns: closer together than the two letters on their own.
  EXPECT_LT(Width(face, U"AV", 40), Width(face, U"A", 40) + Width(face, U"V", 40) - 1.f);
  // Unhinted shaping: advances grow in proportion to the size (to 1/64 pixel a glyph).
  EXPECT_NEAR(Width(face, U"Hello world", 40), 2 * Width(face, U"Hello world", 20), 0.4f);
  // Bold is wider.
  EXPECT_GT(Width(Bold(), U"Hello", 20), Width(face, U"Hello", 20) * 1.05f);
}

TEST(FreeTypeFontFace, ClustersIndexTheCharactersOfTheRun) {
  // The accented letter is one char32_t, so the clusters are 0, 1, 2. Counted in UTF-8 bytes, the
  // b would be at 3.
  const auto glyphs = Regular().Shape(U"a\u00e9b", 16, kLeftToRight);
  ASSERT_EQ(glyphs.size(), 3u);
  for (std::uint32_t i = 0; i < 3; ++i) EXPECT_EQ(glyphs[i].cluster, i);
  EXPECT_NE(glyphs[0].glyph, glyphs[2].glyph);
}

TEST(FreeTypeFontFace, MetricsScaleWithTheSize) {
  const platform::FontMetrics metrics = Regular().Metrics(100);
  EXPECT_GT(metrics.ascender, 80);
  EXPECT_LT(metrics.descender, -15);
  // The descender is negative below the baseline, so subtracting it adds its depth: 90 and -20
  // would give 110.
  EXPECT_NEAR(metrics.lineHeight, metrics.ascender - metrics.descender, 1.f);
  EXPECT_FLOAT_EQ(Regular().Metrics(50).ascender, metrics.ascender / 2);
}

TEST(FreeTypeFontFace, RasterizesGlyphsWithTheirBearings) {
  const FontFace& face = Regular();
  const auto shaped = face.Shape(U"Hg ", 40, kLeftToRight);
  ASSERT_EQ(shaped.size(), 3u);
  const platform::GlyphBitmap h = face.Rasterize(shaped[0].glyph, 40);
  // A capital H stands on the baseline, about 0.73 em tall, with a little room to its left.
  EXPECT_NEAR(h.top, 29, 1);
  EXPECT_NEAR(h.height, 29, 1);
  EXPECT_GT(h.left, 0);
  EXPECT_LT(h.width, static_cast<int>(shaped[0].xAdvance));
  // One alpha value a pixel, with no padding at the end of a row.
  EXPECT_EQ(h.alpha.size(), static_cast<std::size_t>(h.width * h.height));
  EXPECT_EQ(*std::max_element(h.alpha.begin(), h.alpha.end()), 255);
  // The g hangs below the baseline.
  const platform::GlyphBitmap g = face.Rasterize(shaped[1].glyph, 40);
  // Rows below the baseline are the height less the part above it.
  EXPECT_GT(g.height - g.top, 5);
  // The space is blank.
  const platform::GlyphBitmap space = face.Rasterize(shaped[2].glyph, 40);
  // The product is zero when either side is, so a blank glyph may keep one nonzero dimension.
  EXPECT_EQ(space.width * space.height, 0);
}

TEST(FreeTypeFontFace, IsDeterministic) {
  // Shaping and rasterizing are both repeated, at a fractional size, so neither may depend on an
  // earlier call.
  const auto first =
      Regular().Rasterize(Regular().Shape(U"Q", 23.5f, kLeftToRight)[0].glyph, 23.5f);
  const auto second =
      Regular().Rasterize(Regular().Shape(U"Q", 23.5f, kLeftToRight)[0].glyph, 23.5f);
  EXPECT_EQ(first.alpha, second.alpha);
  EXPECT_EQ(first.left, second.left);
}

// Right-to-left runs come back in visual order, Arabic letters in the forms their neighbours
// ask for, and paired punctuation mirrored.
TEST(FreeTypeFontFace, ShapesRightToLeftRunsAsTheirScriptWritesThem) {
  constexpr auto kRightToLeft = platform::TextDirection::RightToLeft;
  const auto isolated = Regular().Shape(U"\u0628", 20, kRightToLeft);
  const auto joined = Regular().Shape(U"\u0628\u0628\u0628", 20, kRightToLeft);
  ASSERT_EQ(isolated.size(), 1u);
  ASSERT_EQ(joined.size(), 3u);
  // The leftmost glyph comes first and belongs to the last character, hence the falling clusters.
  EXPECT_EQ((std::vector<std::uint32_t>{joined[0].cluster, joined[1].cluster, joined[2].cluster}),
            (std::vector<std::uint32_t>{2, 1, 0}));
  // Isolated, final, medial and initial forms are four different glyphs.
  const std::set<std::uint32_t> forms{isolated[0].glyph, joined[0].glyph, joined[1].glyph,
                                      joined[2].glyph};
  EXPECT_EQ(forms.size(), 4u);
  EXPECT_NE(Regular().Shape(U"(", 20, kRightToLeft)[0].glyph,
            Regular().Shape(U"(", 20, kLeftToRight)[0].glyph);
}

}  // namespace
