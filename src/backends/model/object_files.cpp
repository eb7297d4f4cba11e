/*
 * Builds a textured box or cylinder as the text of an OBJ model, its material file and one JPEG.
 * Each builder paints its pictures into a single atlas, then sends corners through ObjText, which
 * numbers vertices and texture coordinates as they arrive and strings them into faces. The files
 * find each other only by name: the OBJ names the material file and the material, and the material
 * names the picture, so all take the same `name`.
 */
#include "backends/model/object_files.h"

#include <fmt/format.h>

#include <cmath>
#include <numbers>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "platform/storage/file_system.h"

namespace platform {
namespace {

constexpr int kJpegQuality = 92;

// OpenCV encodes from BGR while the atlas is RGB; without the swap red and blue would trade places
// in the picture.
std::vector<std::uint8_t> Jpeg(const cv::Mat& rgb) {
  cv::Mat bgr;
  cv::cvtColor(rgb, bgr, cv::COLOR_RGB2BGR);
  std::vector<std::uint8_t> out;
  cv::imencode(".jpg", bgr, out, {cv::IMWRITE_JPEG_QUALITY, kJpegQuality});
  return out;
}

std::string Material(const std::string& name) {
  return fmt::format("newmtl {0}\nKa 1 1 1\nKd 1 1 1\nKs 0 0 0\nd 1\nmap_Kd {0}.jpg\n", name);
}

// Collects vertices, texture coordinates and faces of an OBJ file (1-based indices).
class ObjText {
 public:
  explicit ObjText(const std::string& name) {
    text_ = fmt::format("mtllib {0}.mtl\no {0}\nusemtl {0}\n", name);
  }
  // Equal positions are not merged: each call writes a new line and returns its number, 1 for the
  // first.
  int Vertex(cv::Vec3f p) {
    vertices_ += fmt::format("v {:.6f} {:.6f} {:.6f}\n", p[0], p[1], p[2]);
    return ++vertexCount_;
  }
  int Uv(float u, float v) {
    uvs_ += fmt::format("vt {:.6f} {:.6f}\n", u, v);
    return ++uvCount_;
  }
  // Corners anticlockwise as seen from outside, as OBJ wants them.
  void Face(const std::vector<std::pair<int, int>>& corners) {
    faces_ += "f";
    for (const auto& [v, t] : corners) faces_ += fmt::format(" {}/{}", v, t);
    faces_ += "\n";
  }
  // The builders add vertices between faces, so each kind is gathered apart and joined here, with
  // usemtl ahead of the faces it applies to.
  std::string Text() const { return text_ + vertices_ + uvs_ + faces_; }

 private:
  std::string text_, vertices_, uvs_, faces_;
  int vertexCount_ = 0, uvCount_ = 0;
};

}  // namespace

std::map<std::string, std::vector<std::uint8_t>> ObjectFiles::Files(
    const std::string& folder) const {
  return {{folder + name + ".obj", {obj.begin(), obj.end()}},
          {folder + name + ".mtl", {mtl.begin(), mtl.end()}},
          {folder + name + ".jpg", jpeg}};
}

Result<bool> ObjectFiles::Write(const std::filesystem::path& folder) const {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // The map yields the files sorted by name: .jpg, .mtl, then .obj. After a failure those already
  // written stay.
  for (const auto& [file, bytes] : Files())
    if (!WriteFileBytes(folder / file, bytes))
      return Result<bool>::Failure("cannot write " + (folder / file).string());
  return Result<bool>::Success(true);
}

ObjectFiles BoxObjectFiles(const std::string& name, cv::Vec3f size,
                           const std::array<cv::Mat, 6>& faces, int faceSize) {
  cv::Mat atlas(2 * faceSize, 3 * faceSize, CV_8UC3, cv::Scalar::all(255));
  for (int i = 0; i < 6; ++i) {
    // A view into the atlas, so the resize fills the atlas itself. That holds only while size and
    // type match: a picture that is not 8-bit RGB would get a buffer of its own and leave the cell
    // white.
    cv::Mat cell = atlas(cv::Rect((i % 3) * faceSize, (i / 3) * faceSize, faceSize, faceSize));
    cv::resize(faces[i], cell, cell.size(), 0, 0, cv::INTER_AREA);
  }
  const cv::Vec3f h = size * 0.5f;
  // Per face (in the file's right-handed frame): its outward axis, its right and its up, with
  // right × up = outward so the corners below run anticlockwise seen from outside.
  const cv::Vec3f x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
  const std::array<std::array<cv::Vec3f, 3>, 6> frames{
      {{z, x, y}, {-z, -x, y}, {x, -z, y}, {-x, z, y}, {y, x, -z}, {-y, x, z}}};
  ObjText out(name);
  for (int i = 0; i < 6; ++i) {
    const auto& [n, r, u] = frames[i];
    const cv::Vec3f centre = n.mul(h), right = r.mul(h), up = u.mul(h);
    const float u0 = static_cast<float>(i % 3) / 3, u1 = u0 + 1.0f / 3;
    // Atlas rows count from the top but v from the bottom, hence the subtraction. Face 4 (top) is
    // in column 1, row 1: u runs from 1/3 to 2/3 and v from 0 to 0.5.
    const float v1 = 1.0f - static_cast<float>(i / 3) / 2, v0 = v1 - 0.5f;
    out.Face({{out.Vertex(centre - right - up), out.Uv(u0, v0)},
              {out.Vertex(centre + right - up), out.Uv(u1, v0)},
              {out.Vertex(centre + right + up), out.Uv(u1, v1)},
              {out.Vertex(centre - right + up), out.Uv(u0, v1)}});
  }
  return {.name = name, .obj = out.Text(), .mtl = Material(name), .jpeg = Jpeg(atlas)};
}

ObjectFiles CylinderObjectFiles(const std::string& name, float radius, float height,
                                const cv::Mat& label, const cv::Mat& lid, int segments) {
  // The label on the upper three quarters of the texture, the lid in the lower quarter's left.
  const int width = 2048, labelHeight = 768, lidSize = 256;
  cv::Mat atlas(labelHeight + lidSize, width, CV_8UC3, cv::Scalar::all(255));
  cv::resize(label, atlas(cv::Rect(0, 0, width, labelHeight)), cv::Size(width, labelHeight), 0, 0,
             cv::INTER_AREA);
  cv::resize(lid, atlas(cv::Rect(0, labelHeight, lidSize, lidSize)), cv::Size(lidSize, lidSize), 0,
             0, cv::INTER_AREA);
  // 256 of 1024 rows, so the label spans v from 0.25 to 1; lidRight is 256 / 2048 = 0.125.
  const float labelBottom = static_cast<float>(lidSize) / (labelHeight + lidSize);
  const float lidTop = labelBottom, lidRight = static_cast<float>(lidSize) / width;
  const float half = height / 2;
  ObjText out(name);
  // Angles run from +z towards +x, which is rightwards seen from outside, so the label is not
  // mirrored. Step `segments` meets step 0 again but has its own vertex, which lets u reach 1 at
  // the seam.
  const auto at = [&](int i, float y) {
    const double a = 2 * std::numbers::pi * i / segments;
    return cv::Vec3f(static_cast<float>(radius * std::sin(a)), y,
                     static_cast<float>(radius * std::cos(a)));
  };
  for (int i = 0; i < segments; ++i) {
    const float u0 = static_cast<float>(i) / segments, u1 = static_cast<float>(i + 1) / segments;
    out.Face({{out.Vertex(at(i, -half)), out.Uv(u0, labelBottom)},
              {out.Vertex(at(i + 1, -half)), out.Uv(u1, labelBottom)},
              {out.Vertex(at(i + 1, half)), out.Uv(u1, 1)},
              {out.Vertex(at(i, half)), out.Uv(u0, 1)}});
  }
  // Maps the rim to a circle filling the lid's square. The +z side (i = 0) falls on the picture's
  // lower edge for the top and on its upper edge for the bottom, so neither end shows it mirrored.
  const auto lidUv = [&](int i, bool top) {
    const double a = 2 * std::numbers::pi * i / segments;
    const double s = std::sin(a) * 0.5, c = std::cos(a) * 0.5 * (top ? -1 : 1);
    return out.Uv(static_cast<float>((0.5 + s) * lidRight), static_cast<float>((0.5 + c) * lidTop));
  };
  for (bool top : {true, false}) {
    const float y = top ? half : -half;
    const int centre = out.Vertex({0, y, 0});
    const int centreUv = out.Uv(lidRight / 2, lidTop / 2);
    for (int i = 0; i < segments; ++i) {
      const std::pair<int, int> a{out.Vertex(at(i, y)), lidUv(i, top)};
      const std::pair<int, int> b{out.Vertex(at(i + 1, y)), lidUv(i + 1, top)};
      // Growing angles run anticlockwise seen from above but clockwise from below, so the bottom
      // swaps a and b to face outwards.
      if (top)
        out.Face({{centre, centreUv}, a, b});
      else
        out.Face({{centre, centreUv}, b, a});
    }
  }
  return {.name = name, .obj = out.Text(), .mtl = Material(name), .jpeg = Jpeg(atlas)};
}

}  // namespace platform
