#include "app/content_tools/print_pages.h"

#include <gtest/gtest.h>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <set>

#include "app/content_tools/sample_media.h"
#include "backends/text/freetype_font_service.h"
#include "platform/storage/file_system.h"
#include "support/temporary_folder.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// A small authoring folder: a single-picture target and a target of two pictures, one beside
// and below the other, so a flipped or mirrored layout shows.
class PrintPages : public ::testing::Test {
 protected:
  void SetUp() override {
    // One picture is upright and the other lies flat, with different labels and seeds, so swapped
    // or turned pictures do not match.
    WritePicture("Images/a.jpg", "A", 1, 60, 80);
    WritePicture("Images/b.jpg", "B", 2, 80, 40);
    // WriteText does not create folders, unlike WritePicture, so Datasets has to exist first.
    ASSERT_TRUE(platform::CreateFolder(source() / "Datasets"));
    // A picture's printed width is its size times its scale, in metres: b.jpg gives 0.01 x 2 = 2
    // cm. The height follows from the pixels: 2 cm x 40 / 80 = 1 cm.
    WriteText("Datasets/Small.json", R"({"datasetName": "Small", "dataset": {"targets": [
        {"name": "One", "images": [{"path": "Images/a.jpg", "size": 0.03, "scale": [1, 1, 1]}]},
        {"name": "Pair", "images": [
          {"path": "Images/a.jpg", "size": 0.02, "position": [-0.02, 0.01, 0], "scale": [1, 1, 1]},
          {"path": "Images/b.jpg", "size": 0.01, "position": [0.01, 0, 0], "scale": [2, 2, 2]}]}]}})");
  }

  void WritePicture(const std::string& path, const std::string& label, std::uint32_t seed,
                    int width, int height) {
    ASSERT_TRUE(platform::CreateFolder((source() / path).parent_path()));
    ASSERT_TRUE(platform::WriteFileBytes(source() / path,
                                         MakeSamplePicture(label, seed, width, height).Value()));
  }
  void WriteText(const std::string& path, const std::string& text) {
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    ASSERT_TRUE(platform::WriteFileBytes(source() / path, bytes));
  }
  fs::path source() const { return folder.path() / "src"; }
  PrintPagesReport Write() const {
    return WritePrintPages(source(), out(), platform::FreeTypeFontService::InstalledFontsFolder());
  }
  fs::path out() const { return folder.path() / "out"; }

  testing_support::TemporaryFolder folder;
};

// Mean absolute difference per channel between the page's area, brought back to the picture's
// size, and the picture.
double Difference(const cv::Mat& page, cv::Rect area, const fs::path& picture) {
  const cv::Mat original = cv::imread(picture.string(), cv::IMREAD_COLOR);
  cv::Mat back;
  // `area` must lie within the page, or OpenCV throws. INTER_AREA averages the pixels when
  // shrinking, which keeps the print's finer grid from adding noise to the comparison.
  cv::resize(page(area), back, original.size(), 0, 0, cv::INTER_AREA);
  // OpenCV evaluates abs(a - b) as an absolute difference, so negative 8-bit differences are not
  // cut to zero.
  const cv::Scalar mean = cv::mean(cv::abs(back - original));
  return (mean[0] + mean[1] + mean[2]) / 3;
}

std::size_t Colours(const cv::Mat& pixels) {
  std::set<std::uint32_t> seen;
  for (int y = 0; y < pixels.rows; ++y)
    for (int x = 0; x < pixels.cols; ++x) {
      const cv::Vec3b p = pixels.at<cv::Vec3b>(y, x);
      seen.insert(std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2]);
    }
  return seen.size();
}

// Each byte is widened before its shift, since a byte promoted to int could run into the sign bit
// at << 24. The caller makes sure that four bytes follow `at`.
std::uint32_t BigEndian(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 |
         std::uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
}

TEST_F(PrintPages, EachTargetIsAPageWithItsPicturesAtPrintedSize) {
  const PrintPagesReport report = Write();
  for (const auto& problem : report.problems) ADD_FAILURE() << problem;
  const int margin = PrintPixels(kPrintMarginMetres);
  // 300 dpi: 1 cm is 118.11 pixels.
  const auto cm = [](double centimetres) {
    return static_cast<int>(std::lround(centimetres / 2.54 * 300));
  };

  struct Placed {
    cv::Rect area;
    std::string picture;
  };
  struct Case {
    std::string file;
    cv::Size content;
    std::vector<Placed> pictures;
  };
  // One: 3 x 4 cm. Pair: a 2 x 8/3 cm picture centred at (-2, 1) cm and a 2 x 1 cm one at
  // (1, 0) cm; the pair spans x from -3 to 2 cm and y from -0.5 cm up to 1 + 4/3 cm.
  const double pairTop = 1 + 4.0 / 3;
  const std::vector<Case> cases = {
      {"small-one.png", {cm(3), cm(4)}, {{{margin, margin, cm(3), cm(4)}, "Images/a.jpg"}}},
      {"small-pair.png",
       {cm(5), cm(pairTop + 0.5)},
       {{{margin, margin, cm(2), cm(8.0 / 3)}, "Images/a.jpg"},
        {{margin + cm(3), margin + cm(pairTop - 0.5), cm(2), cm(1)}, "Images/b.jpg"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const auto bytes = platform::ReadFileBytes(out() / c.file);
    ASSERT_TRUE(bytes) << bytes.Error();
    const cv::Mat page = cv::imdecode(bytes.Value(), cv::IMREAD_COLOR);
    ASSERT_FALSE(page.empty());
    EXPECT_NEAR(page.cols, c.content.width + 2 * margin, 1);
    EXPECT_NEAR(page.rows, c.content.height + 2 * margin, 1);
    for (const Placed& p : c.pictures) {
      SCOPED_TRACE(p.picture);
      EXPECT_LT(Difference(page, p.area, source() / p.picture), 10.0);
      // Resampled smoothly, colours kept: blocks of copied pixels, or colours cut to fewer
      // bits, would give no more colours than the picture has.
      const cv::Mat original = cv::imread((source() / p.picture).string(), cv::IMREAD_COLOR);
      EXPECT_GT(Colours(page(p.area)), 2 * Colours(original));
    }
    // The resolution a printer reads: pHYs right after the header, in pixels per metre.
    ASSERT_GT(bytes.Value().size(), 50u);
    EXPECT_EQ(std::string(bytes.Value().begin() + 37, bytes.Value().begin() + 41), "pHYs");
    EXPECT_EQ(BigEndian(bytes.Value(), 41), 11811u);
    EXPECT_EQ(BigEndian(bytes.Value(), 45), 11811u);
    EXPECT_EQ(bytes.Value()[49], 1);
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(out()), fs::directory_iterator()), 2);

  // Every picture here has fewer pixels than 300 dpi take: each placing is named.
  ASSERT_EQ(report.warnings.size(), 3u);
  EXPECT_NE(report.warnings[0].find(
                "Small / One: \"Images/a.jpg\" has 60 x 80 pixels for 30 x 40 mm, where 300 dpi "
                "take 354 x 472"),
            std::string::npos)
      << report.warnings[0];
  EXPECT_NE(report.warnings[0].find("(it prints at 51 dpi)"), std::string::npos)
      << report.warnings[0];
}

TEST_F(PrintPages, APictureWithPixelsEnoughForItsSizeGivesNoWarning) {
  WritePicture("Images/big.jpg", "BIG", 3, 400, 400);
  WriteText("Datasets/Small.json", R"({"datasetName": "Small", "dataset": {"targets": [
      {"name": "Big", "images": [{"path": "Images/big.jpg", "size": 0.03, "scale": [1, 1, 1]}]}]}})");
  const PrintPagesReport report = Write();
  EXPECT_TRUE(report.problems.empty());
  EXPECT_TRUE(report.warnings.empty()) << report.warnings[0];
}

TEST_F(PrintPages, ProblemsAreReported) {
  struct Case {
    std::string name;
    std::string document;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"missing picture",
       R"({"datasetName": "Bad", "dataset": {"targets": [{"name": "T", "images": [
          {"path": "Images/none.jpg", "size": 0.03, "scale": [1, 1, 1]}]}]}})",
       "no PNG or JPEG picture"},
      {"no width", R"({"datasetName": "Bad", "dataset": {"targets": [{"name": "T", "images": [
          {"path": "Images/a.jpg", "size": 0.03}]}]}})",
       "no physical width"},
      {"climbs out", R"({"datasetName": "Bad", "dataset": {"targets": [{"name": "T", "images": [
          {"path": "../a.jpg", "size": 0.03, "scale": [1, 1, 1]}]}]}})",
       "leads out"},
      {"no pictures", R"({"datasetName": "Bad", "dataset": {"targets": [{"name": "T"}]}})",
       "no pictures"},
      {"broken document", "{", "Bad.json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteText("Datasets/Bad.json", c.document);
    const auto problems = Write().problems;
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find(c.expected), std::string::npos) << problems[0];
  }
}

}  // namespace
}  // namespace app

namespace app {
namespace {

// A printed box made by sample-media gets a net: its six faces at their printed sizes around the
// front, with room for the flaps.
TEST_F(PrintPages, APrintedBoxGetsANetOfItsFacesAtPrintedSize) {
  WriteText("generated.json", R"({"objects": [{"file": "Objects/tea.obj", "label": "TEA",
      "seed": 3, "size": [0.04, 0.03, 0.02], "faceSize": 128}]})");
  for (const auto& problem : WriteSampleMedia(source())) ADD_FAILURE() << problem;
  for (const auto& problem : Write().problems) ADD_FAILURE() << problem;
  const cv::Mat net = cv::imread((out() / "tea-net.png").string(), cv::IMREAD_COLOR);
  ASSERT_FALSE(net.empty());
  const int w = PrintPixels(0.04), h = PrintPixels(0.03), d = PrintPixels(0.02);
  const int edge = PrintPixels(kPrintMarginMetres) + PrintPixels(0.01);
  EXPECT_EQ(net.cols, 2 * edge + 2 * (d + w));
  EXPECT_EQ(net.rows, 2 * edge + 2 * d + h);
  // The front sits right of the left face and below the top, as the texture's first cell shows.
  const cv::Mat atlas = cv::imread((source() / "Objects/tea.jpg").string(), cv::IMREAD_COLOR);
  ASSERT_EQ(atlas.cols, 3 * 128);
  cv::imwrite((folder.path() / "front.png").string(), atlas(cv::Rect(0, 0, 128, 128)));
  EXPECT_LT(Difference(net, cv::Rect(edge + d, edge + d, w, h), folder.path() / "front.png"), 12);
  EXPECT_GT(Difference(net, cv::Rect(edge, edge + d, d, h), folder.path() / "front.png"), 30)
      << "the left face is another picture";
}

}  // namespace
}  // namespace app
