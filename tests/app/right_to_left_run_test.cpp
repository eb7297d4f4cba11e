// A right-to-left language end to end: the built orvanta over the packed sample switches to
// Arabic from the side panel, and the heading drawn by the real renderer matches the heading
// drawn here, glyph by glyph from the same faces, in reading order and on the right of its box.
#include <gtest/gtest.h>

#include <memory>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <string>

#include "content_tree_fixture.h"
#include "orvanta_process.h"
#include "platform/text/font_service.h"
#include "support/interface_fonts.h"
#include "support/test_web_server.h"

namespace app {
namespace {

using namespace testing_cli;
using namespace testing_content;

constexpr const char32_t* kHeading = U"اختر لغتك";  // "Choose your language"
// The side panel's language heading at 720x1280: 30 units at the canvas's scale of 2/3, its box
// 40 units in from both sides of the 520-pixel drawer, on rows 127 to 167.
constexpr float kPixelSize = 20.f;
constexpr float kBoxRight = 520.f - 40.f * 2.f / 3.f;
const cv::Rect kHeadingRows{0, 120, 520, 56};

// The run shaped and rasterized directly by the face, white on black, pen on a baseline.
cv::Mat Drawn(std::u32string_view text, platform::TextDirection direction) {
  const platform::FontFace& face =
      testing_support::InterfaceFonts()->face(platform::FontWeight::Regular);
  const auto glyphs = face.Shape(text, kPixelSize, direction);
  float width = 0.f;
  for (const auto& glyph : glyphs) width += glyph.xAdvance;
  cv::Mat drawn = cv::Mat::zeros(40, static_cast<int>(width) + 8, CV_8U);
  float pen = 4.f;
  for (const auto& shaped : glyphs) {
    const platform::GlyphBitmap bitmap = face.Rasterize(shaped.glyph, kPixelSize);
    const int left = static_cast<int>(std::lround(pen + shaped.xOffset)) + bitmap.left;
    const int top = 30 - static_cast<int>(std::lround(shaped.yOffset)) - bitmap.top;
    for (int y = 0; y < bitmap.height; ++y)
      for (int x = 0; x < bitmap.width; ++x) {
        const int px = left + x, py = top + y;
        if (px < 0 || py < 0 || px >= drawn.cols || py >= drawn.rows) continue;
        auto& pixel = drawn.at<std::uint8_t>(py, px);
        pixel = std::max(pixel, bitmap.alpha[static_cast<std::size_t>(y * bitmap.width + x)]);
      }
    pen += shaped.xAdvance;
  }
  // Only the inked part: the match then also tells where the text ends.
  return drawn(cv::boundingRect(drawn)).clone();
}

struct Match {
  double score = 0.0;
  cv::Rect place;
};

// Both softened by a pixel, so that glyphs the renderer placed between pixels still line up.
cv::Mat Softened(const cv::Mat& grey) {
  cv::Mat soft;
  cv::GaussianBlur(grey, soft, cv::Size(5, 5), 1.0);
  return soft;
}

// Where the drawing best matches the text's rows of the screenshot (grey levels, light text on
// the dark drawer), and how well: 1 is the same picture.
Match BestMatch(const cv::Mat& rows, const cv::Mat& drawing) {
  cv::Mat scores;
  cv::matchTemplate(Softened(rows), Softened(drawing), scores, cv::TM_CCOEFF_NORMED);
  Match match;
  cv::Point at;
  cv::minMaxLoc(scores, nullptr, &match.score, nullptr, &at);
  match.place = cv::Rect(at + kHeadingRows.tl(), drawing.size());
  return match;
}

class RightToLeftRunTest : public PackedSample {};

TEST_F(RightToLeftRunTest, TheArabicHeadingReadsRightToLeftOnTheRightOfItsBox) {
  testing_support::TestWebServer server(tree());
  const auto screenshot = folder / "arabic.png";
  ASSERT_TRUE(platform::WriteTextFile(folder / "script.jsonl",
                                      R"({"do": "wait-scene", "scene": "Main", "timeout": 60}
{"do": "wait", "seconds": 2.5}
{"do": "tap", "object": "NewsPanel/Card/Close"}
{"do": "wait", "seconds": 0.3}
{"do": "tap", "object": "Canvas/Header/MenuButton"}
{"do": "wait", "seconds": 0.6}
{"do": "tap", "object": "Canvas/SidePanel/Drawer/Languages/ArabicButton"}
{"do": "wait", "seconds": 0.5}
{"do": "check-text", "object": "Canvas/SidePanel/Drawer/LanguageHeading", "equals": "اختر لغتك"}
{"do": "screenshot", "file": ")" + screenshot.string() +
                                          R"("}
)"));
  const ProcessResult run =
      RunOrvanta({"run", "--server", server.url(), "--data", (folder / "data").string(),
                  "--language", "English", "--fps", "30", "--size", "720x1280", "--script",
                  (folder / "script.jsonl").string()});
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;

  cv::Mat rows;
  cv::cvtColor(cv::imread(screenshot.string())(kHeadingRows), rows, cv::COLOR_BGR2GRAY);
  const Match inOrder = BestMatch(rows, Drawn(kHeading, platform::TextDirection::RightToLeft));
  // The same letters in the order they are stored, left to right: what a layout without
  // reordering would show.
  const Match stored = BestMatch(rows, Drawn(kHeading, platform::TextDirection::LeftToRight));
  EXPECT_GT(inOrder.score, 0.92);
  EXPECT_LT(stored.score, inOrder.score - 0.25);
  EXPECT_NEAR(static_cast<float>(inOrder.place.br().x), kBoxRight, 3.f);
}

}  // namespace
}  // namespace app
