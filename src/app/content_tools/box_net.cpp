/*
 * Draws the fold-out sheets of printed boxes from the textures beside their model files.
 * WriteBoxNets reads the list of objects, resolves each one inside the authoring folder and passes
 * it to WriteNet, which cuts the texture into six square cells, stretches them to the box's
 * physical size on one white canvas, adds lines, flaps and a caption, and writes a PNG. A failing
 * box adds one problem line and the loop goes on with the next.
 */
#include "app/content_tools/box_net.h"

#include <array>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "app/content_tools/print_pages.h"
#include "platform/json/json_mapper.h"
#include "platform/storage/file_system.h"
#include "platform/storage/path_containment.h"

namespace app {
namespace {

constexpr double kFlapMetres = 0.01;
const cv::Scalar kCutLine(60, 60, 60), kFoldLine(150, 150, 150);

struct BoxRecord {
  std::string file;
  // Width, height and depth in metres, in that order; WriteNet relies on it.
  std::array<float, 3> size{0.12f, 0.09f, 0.06f};
  static constexpr auto kJsonFields = std::make_tuple(
      platform::JsonField("file", &BoxRecord::file), platform::JsonField("size", &BoxRecord::size));
};

struct Listed {
  std::vector<BoxRecord> objects;
  static constexpr auto kJsonFields =
      std::make_tuple(platform::JsonField("objects", &Listed::objects));
};

// A flap along one side of a face: a trapezoid pointing away from `outward`.
void DrawFlap(cv::Mat& net, cv::Point a, cv::Point b, cv::Point outward) {
  // The far edge is shortened by 15 % at both ends: on a side 100 pixels long it runs from 15 to
  // 85. `outward` is added to the far corners, so {-flap, 0} makes a flap that reaches to the
  // left.
  const cv::Point inset = (b - a) * 0.15;
  const std::vector<cv::Point> flap{a, b, b - inset + outward, a + inset + outward};
  cv::fillConvexPoly(net, flap, cv::Scalar(235, 235, 235), cv::LINE_AA);
  cv::polylines(net, flap, true, kCutLine, 2, cv::LINE_AA);
}

std::string WriteNet(const std::filesystem::path& objFile, const BoxRecord& box,
                     const std::filesystem::path& png) {
  // Only the texture is read, not the model: "box.obj" leads to "box.jpg" in the same folder.
  std::filesystem::path texture = objFile;
  texture.replace_extension(".jpg");
  cv::Mat atlas = cv::imread(texture.string(), cv::IMREAD_COLOR);
  // Six square cells in three columns and two rows need a 3:2 picture: 1536 × 1024 passes, as 3072
  // = 3072. The equation also forces an even height, so halving it loses nothing. An unreadable
  // file gives an empty picture and ends here too.
  if (atlas.empty() || atlas.cols * 2 != atlas.rows * 3)
    return texture.string() + ": not a texture of six faces";
  const int cell = atlas.rows / 2;
  const auto face = [&](int i) {
    // Cells are numbered row by row: face 4, the top, is column 1, row 1. The result is a view of
    // the atlas, not a copy.
    return atlas(cv::Rect((i % 3) * cell, (i / 3) * cell, cell, cell));
  };
  const int w = PrintPixels(box.size[0]), h = PrintPixels(box.size[1]),
            d = PrintPixels(box.size[2]);
  // The margin includes the flap's depth, so the flap on the back's right, the outermost one,
  // still leaves the full print margin.
  const int flap = PrintPixels(kFlapMetres), margin = PrintPixels(kPrintMarginMetres) + flap;
  // Rows come first. The height holds top, front and bottom (d + h + d), the width left, front,
  // right and back (d + w + d + w).
  cv::Mat net(2 * margin + 2 * d + h, 2 * margin + 2 * (d + w), CV_8UC3, cv::Scalar::all(255));
  // Faces in the texture: front, back, right, left, top, bottom.
  const std::array<cv::Rect, 6> places{
      cv::Rect(margin + d, margin + d, w, h),     cv::Rect(margin + 2 * d + w, margin + d, w, h),
      cv::Rect(margin + d + w, margin + d, d, h), cv::Rect(margin, margin + d, d, h),
      cv::Rect(margin + d, margin, w, d),         cv::Rect(margin + d, margin + d + h, w, d)};
  for (int i = 0; i < 6; ++i) {
    // As on the printed pages: flat blocks of the texture's pixels and five bits a channel keep
    // the file small.
    cv::Mat placed = net(places[i]);
    // `placed` already has the target's size and type, so resize writes into the net itself; with
    // another size or type OpenCV would allocate a new picture and leave the net white.
    cv::resize(face(i), placed, places[i].size(), 0, 0, cv::INTER_NEAREST);
    // Clears the low three bits of each channel: 255 becomes 248.
    placed &= cv::Scalar(0xF8, 0xF8, 0xF8);
  }
  // Drawn after all faces are in place, as a neighbouring face would otherwise paint over a shared
  // edge.
  for (const cv::Rect& r : places) cv::rectangle(net, r, kFoldLine, 1, cv::LINE_AA);
  // Flaps on the sides that meet no other face in the net: the top's and the bottom's left and
  // right, and the back's right.
  for (int i : {4, 5}) {
    const cv::Rect& r = places[i];
    DrawFlap(net, r.tl(), {r.x, r.y + r.height}, {-flap, 0});
    DrawFlap(net, {r.x + r.width, r.y}, r.br(), {flap, 0});
  }
  const cv::Rect& back = places[1];
  DrawFlap(net, {back.x + back.width, back.y}, back.br(), {flap, 0});
  cv::putText(net,
              objFile.stem().string() + ": fold along the grey lines, glue the flaps inside; " +
                  "print at 100 % (" + std::to_string(kPrintDotsPerInch) + " dpi)",
              cv::Point(margin, net.rows - margin / 3), cv::FONT_HERSHEY_SIMPLEX, 1.2,
              cv::Scalar(90, 90, 90), 2, cv::LINE_AA);
  std::vector<std::uint8_t> bytes;
  if (!cv::imencode(".png", net, bytes, {cv::IMWRITE_PNG_COMPRESSION, 9}))
    return png.string() + ": cannot be encoded";
  // Encoded in memory first, so that the print resolution can be added to the PNG's bytes before
  // they are written.
  if (!platform::WriteFileBytes(png, WithPrintResolution(bytes)))
    return png.string() + ": cannot be written";
  return "";
}

}  // namespace

std::vector<std::string> WriteBoxNets(const std::filesystem::path& authoringFolder,
                                      const std::filesystem::path& outputFolder) {
  const std::filesystem::path listFile = authoringFolder / "generated.json";
  // A folder without the list has no boxes to draw, which is no problem.
  if (!platform::FileExists(listFile)) return {};
  auto text = platform::ReadTextFile(listFile);
  if (!text) return {listFile.string() + ": " + text.Error()};
  auto list = platform::FromJson<Listed>(text.Value());
  if (!list.HasRecord()) return {};
  std::vector<std::string> problems;
  for (const BoxRecord& box : list.Value().objects) {
    // Keeps a listed path from reaching files outside the authoring folder; such an entry is
    // reported and skipped.
    auto file = platform::ResolveInside(authoringFolder, box.file);
    if (!file) {
      problems.push_back(listFile.string() + ": \"" + box.file + "\" leads out of the folder");
      continue;
    }
    const auto png = outputFolder / (file->stem().string() + "-net.png");
    if (std::string problem = WriteNet(*file, box, png); !problem.empty())
      problems.push_back(std::move(problem));
  }
  return problems;
}

}  // namespace app
