/*
 * Lays out the pictures of each image target at physical size on a white page and saves it as a
 * PNG that carries its print resolution. WritePrintPages opens the font, then PageWriter goes from
 * dataset document to target to picture: Place checks and measures each picture, WritePage finds
 * the bounds, scales, captions and encodes. Lengths stay in metres with y up until PrintPixels
 * turns them into pixels with y down. Problems and warnings gather in the writer, and the warnings
 * are complete only after Run.
 */
#include "app/content_tools/print_pages.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <optional>

#include "app/content_tools/box_net.h"
#include "backends/text/freetype_font_service.h"
#include "content_store/records/data_set_info.h"
#include "engine/ui/utf8.h"
#include "platform/ascii_case.h"
#include "platform/checksum.h"
#include "platform/json/json_mapper.h"
#include "platform/storage/file_system.h"
#include "platform/storage/path_containment.h"

namespace app {
namespace {

using Orvanta::SceneManagement::DataSetInfo;
using Orvanta::SceneManagement::ImageTargetInfo;
using Orvanta::SceneManagement::TargetInfo;

constexpr double kMetresPerInch = 0.0254;

// Most significant byte first, the order PNG uses for its integers: 9 becomes 0, 0, 0, 9.
void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// A picture of a target with its place in the target plane, in metres.
struct PlacedPicture {
  cv::Mat pixels;
  std::string path;
  double centreX = 0;
  double centreY = 0;
  double width = 0;
  double height = 0;
};

// Text in the face, its baseline starting at `origin`, blended onto the page in `colour`.
void DrawText(cv::Mat& page, const platform::FontFace& face, std::string_view text, float pixelSize,
              cv::Point origin, cv::Vec3b colour) {
  const std::u32string run = engine::DecodeUtf8(text);
  // The pen keeps its fraction between glyphs and is rounded only for placing, so rounding errors
  // do not add up along the line.
  float pen = static_cast<float>(origin.x);
  for (const platform::ShapedGlyph& shaped :
       face.Shape(run, pixelSize, platform::TextDirection::LeftToRight)) {
    const platform::GlyphBitmap glyph = face.Rasterize(shaped.glyph, pixelSize);
    const int left = static_cast<int>(std::lround(pen + shaped.xOffset)) + glyph.left;
    // Font offsets count upwards from the baseline while page rows count downwards, so they are
    // subtracted.
    const int top = origin.y - static_cast<int>(std::lround(shaped.yOffset)) - glyph.top;
    for (int y = 0; y < glyph.height; ++y)
      for (int x = 0; x < glyph.width; ++x) {
        const int px = left + x, py = top + y;
        // Whatever falls outside the page is dropped, so a caption that is too long is cut at the
        // edge.
        if (px < 0 || py < 0 || px >= page.cols || py >= page.rows) continue;
        // Coverage 0 to 255 becomes a weight: at 51 the weight is 0.2, and a white 255 under
        // colour 90 turns into 255 * 0.8 + 90 * 0.2 = 222.
        const float a = glyph.alpha[static_cast<std::size_t>(y * glyph.width + x)] / 255.0f;
        cv::Vec3b& pixel = page.at<cv::Vec3b>(py, px);
        for (int c = 0; c < 3; ++c)
          pixel[c] = cv::saturate_cast<std::uint8_t>(pixel[c] * (1 - a) + colour[c] * a);
      }
    pen += shaped.xAdvance;
  }
}

// Writes the pages of one authoring folder and collects what went wrong on the way. It keeps only
// a reference to the face, so the font service has to outlive it.
class PageWriter {
 public:
  PageWriter(std::filesystem::path authoringFolder, std::filesystem::path outputFolder,
             const platform::FontFace& face)
      : source_(std::move(authoringFolder)), output_(std::move(outputFolder)), face_(face) {}

  const std::vector<std::string>& warnings() const { return warnings_; }

  std::vector<std::string> Run() {
    const std::filesystem::path datasets = source_ / "Datasets";
    std::error_code error;
    std::vector<std::filesystem::path> documents;
    // A folder that cannot be opened gives an empty loop and sets the error. The error is
    // therefore tested before the list is, or the message would claim that there are no documents.
    for (const auto& entry : std::filesystem::directory_iterator(datasets, error))
      if (entry.path().extension() == ".json") documents.push_back(entry.path());
    if (error) return {fmt::format("{}: {}", datasets.string(), error.message())};
    if (documents.empty()) return {datasets.string() + ": no dataset documents"};
    // Directory order is unspecified; sorting gives pages and messages a repeatable order.
    std::sort(documents.begin(), documents.end());
    if (!platform::CreateFolder(output_)) return {output_.string() + ": cannot be created"};
    for (const auto& document : documents) WriteDataset(document);
    return problems_;
  }

 private:
  void WriteDataset(const std::filesystem::path& document) {
    auto text = platform::ReadTextFile(document);
    if (!text) return Problem(document.string(), text.Error());
    auto info = platform::FromJson<DataSetInfo>(text.Value());
    // HasRecord is false both for a parse error and for a document without content, and the
    // message tells the two apart.
    if (!info.HasRecord())
      return Problem(document.string(), info.IsError() ? info.Error() : "empty document");
    for (const TargetInfo& target : info.Value().dataset.targets) WritePage(info.Value(), target);
  }

  // Gives the picture and its rectangle, or reports the reason and gives nothing. The comma
  // expressions do both in one return: Problem runs first, nullopt is the value.
  std::optional<PlacedPicture> Place(const std::string& where, const ImageTargetInfo& image) {
    // The path comes from the document, so it is resolved against the authoring folder before any
    // file is opened.
    const auto file = platform::ResolveInside(source_, image.path);
    if (!file)
      return Problem(where, fmt::format("\"{}\" leads out of the authoring folder", image.path)),
             std::nullopt;
    const auto& r = image.rotation;
    if (r[0] != 0 || r[1] != 0 || r[2] != 0)
      return Problem(where,
                     fmt::format("\"{}\" is rotated, which pages do not lay out", image.path)),
             std::nullopt;
    cv::Mat pixels = cv::imread(file->string(), cv::IMREAD_COLOR);
    if (pixels.empty())
      return Problem(where, fmt::format("\"{}\" is no PNG or JPEG picture", image.path)),
             std::nullopt;
    const double width = static_cast<double>(image.size) * image.scale[0];
    // Written as a negation so that a NaN width is refused along with zero and negative ones.
    if (!(width > 0))
      return Problem(where, fmt::format("\"{}\" has no physical width", image.path)), std::nullopt;
    // The height follows the pixel aspect: 0.2 m across 1000 x 500 pixels gives 0.1 m. Starting
    // the product with the double width avoids an integer division.
    return PlacedPicture{pixels,
                         image.path,
                         image.position[0],
                         image.position[1],
                         width,
                         width * pixels.rows / pixels.cols};
  }

  void WritePage(const DataSetInfo& info, const TargetInfo& target) {
    const std::string where = fmt::format("{} / {}", info.datasetName, target.name);
    std::vector<PlacedPicture> pictures;
    // One unusable picture abandons the whole page, since a page lacking part of its target would
    // not match it. Place has already reported why.
    for (const ImageTargetInfo& image : target.images)
      if (auto placed = Place(where, image))
        pictures.push_back(std::move(*placed));
      else
        return;
    if (pictures.empty()) return Problem(where, "the target has no pictures");

    // The infinities give way to the first picture's edges; the test above ensures that there is
    // one.
    double left = INFINITY, right = -INFINITY, bottom = INFINITY, top = -INFINITY;
    for (const PlacedPicture& p : pictures) {
      left = std::min(left, p.centreX - p.width / 2);
      right = std::max(right, p.centreX + p.width / 2);
      bottom = std::min(bottom, p.centreY - p.height / 2);
      top = std::max(top, p.centreY + p.height / 2);
    }
    // The 5 mm margin is 59 pixels at 300 dpi, so pictures spanning 0.1 m make a page 1181 + 2 *
    // 59 = 1299 pixels wide.
    const int margin = PrintPixels(kPrintMarginMetres);
    cv::Mat page(PrintPixels(top - bottom) + 2 * margin, PrintPixels(right - left) + 2 * margin,
                 CV_8UC3, cv::Scalar(255, 255, 255));
    for (const PlacedPicture& p : pictures) {
      // The distance is measured from the left and top bounds, which flips y: the picture whose
      // upper edge equals top starts right at the margin.
      const cv::Rect area(margin + PrintPixels(p.centreX - p.width / 2 - left),
                          margin + PrintPixels(top - (p.centreY + p.height / 2)),
                          PrintPixels(p.width), PrintPixels(p.height));
      // The warning gives the real density: 500 pixels over 0.1 m are 500 / (0.1 / 0.0254) = 127
      // dpi. The page is still written.
      if (p.pixels.cols < area.width || p.pixels.rows < area.height)
        warnings_.push_back(fmt::format(
            "{}: \"{}\" has {} x {} pixels for {:.0f} x {:.0f} mm, where {} dpi take {} x {} "
            "(it prints at {:.0f} dpi)",
            where, p.path, p.pixels.cols, p.pixels.rows, p.width * 1000, p.height * 1000,
            kPrintDotsPerInch, area.width, area.height,
            p.pixels.cols / (p.width / kMetresPerInch)));
      // Smooth both ways: cubic when a picture grows, pixel areas averaged when it shrinks.
      cv::Mat scaled;
      cv::resize(p.pixels, scaled, area.size(), 0, 0,
                 area.width > p.pixels.cols ? cv::INTER_CUBIC : cv::INTER_AREA);
      // Rounding may put the last row or column a pixel past the page.
      const cv::Rect fit = area & cv::Rect(0, 0, page.cols, page.rows);
      // This is a view into the page, so copying into it paints the page itself. Subtracting the
      // area's corner turns the clipped rectangle into coordinates of the scaled picture. Where
      // pictures overlap, the later one covers the earlier.
      cv::Mat placed = page(fit);
      scaled(fit - area.tl()).copyTo(placed);
    }
    const std::string caption =
        fmt::format("{} - {}: {:.0f} x {:.0f} mm, print at 100 % ({} dpi)", info.datasetName,
                    target.name, (right - left) * 1000, (top - bottom) * 1000, kPrintDotsPerInch);
    // The caption sits in the bottom margin: with 59 pixels the letters are about 32 pixels in
    // size and the baseline is 14 pixels above the page's edge.
    DrawText(page, face_, caption, static_cast<float>(margin) * 0.55f,
             cv::Point(margin, page.rows - margin / 4), cv::Vec3b(90, 90, 90));

    std::vector<std::uint8_t> png;
    if (!cv::imencode(".png", page, png, {cv::IMWRITE_PNG_COMPRESSION, 9}))
      return Problem(where, "the page cannot be encoded");
    const std::filesystem::path file =
        output_ / (platform::AsciiLower(info.datasetName + "-" + target.name) + ".png");
    if (!platform::WriteFileBytes(file, WithPrintResolution(png)))
      Problem(where, file.string() + ": cannot be written");
  }

  // Returns void, so void callers can report and leave in one statement.
  void Problem(const std::string& where, const std::string& what) {
    problems_.push_back(where + ": " + what);
  }

  std::filesystem::path source_;
  std::filesystem::path output_;
  const platform::FontFace& face_;
  std::vector<std::string> problems_;
  std::vector<std::string> warnings_;
};

}  // namespace

// OpenCV writes no resolution, so the pHYs chunk goes in after the header chunk (8 bytes of
// signature, 25 of IHDR), where the format wants it.
std::vector<std::uint8_t> WithPrintResolution(const std::vector<std::uint8_t>& png) {
  // PNG stores pixels per metre as a whole number: 300 / 0.0254 rounds to 11811.
  const auto pixelsPerMetre =
      static_cast<std::uint32_t>(std::lround(kPrintDotsPerInch / kMetresPerInch));
  std::vector<std::uint8_t> chunk;
  // The length counts the data alone: two 4-byte densities and the unit byte.
  PutBigEndian(chunk, 9);
  for (char c : std::string_view("pHYs")) chunk.push_back(static_cast<std::uint8_t>(c));
  PutBigEndian(chunk, pixelsPerMetre);
  PutBigEndian(chunk, pixelsPerMetre);
  chunk.push_back(1);  // unit: metre
  // The checksum covers the chunk type and the data but not the length, hence the skip of 4 bytes.
  PutBigEndian(chunk, platform::Crc32(std::span(chunk).subspan(4)));
  constexpr std::size_t kAfterHeader = 33;
  // The input has to hold at least these 33 bytes, as a complete PNG does.
  std::vector<std::uint8_t> out(png.begin(), png.begin() + kAfterHeader);
  out.insert(out.end(), chunk.begin(), chunk.end());
  out.insert(out.end(), png.begin() + kAfterHeader, png.end());
  return out;
}

int PrintPixels(double metres) {
  return static_cast<int>(std::lround(metres / kMetresPerInch * kPrintDotsPerInch));
}

PrintPagesReport WritePrintPages(const std::filesystem::path& authoringFolder,
                                 const std::filesystem::path& outputFolder,
                                 const std::filesystem::path& fontsFolder) {
  // Without the font nothing is written, neither pages nor box nets.
  auto fonts = platform::FreeTypeFontService::Open(fontsFolder);
  if (!fonts) return {.problems = {"the interface font cannot be read: " + fonts.Error()}};
  PageWriter writer(authoringFolder, outputFolder,
                    fonts.Value()->face(platform::FontWeight::Regular));
  PrintPagesReport report{.problems = writer.Run()};
  // The nets are written even when pages had problems, and both lists end up in one report.
  for (std::string& problem : WriteBoxNets(authoringFolder, outputFolder))
    report.problems.push_back(std::move(problem));
  report.warnings = writer.warnings();
  return report;
}

}  // namespace app
