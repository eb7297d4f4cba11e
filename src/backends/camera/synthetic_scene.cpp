/*
 * Turns a scene specification into a SyntheticScene and works out where a page is at a given
 * frame. A JSON file is mapped to plain records, ProblemOf checks their numbers, and then the
 * values are copied into the scene while pictures and models are loaded. A comma-separated list of
 * pictures skips the records and gets a built-in path from SwayingPages. Both routes must leave a
 * page's keys in frame order, because PresentAt reads the first and last key as the page's time
 * span and PoseAt does a binary search. Loading stops at the first problem and returns it as a
 * failure message.
 */
#include "backends/camera/synthetic_scene.h"

#include <algorithm>
#include <fstream>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <optional>
#include <sstream>

#include "platform/json/json_mapper.h"

namespace platform {
namespace {

// A PageKey as the JSON file spells it. The defaults equal PageKey's: half a unit in front of the
// camera, not turned.
struct KeyRecord {
  double frame = 0;
  std::array<double, 3> position{0, 0, 0.5};
  std::array<double, 3> rotation{0, 0, 0};
  static constexpr auto kJsonFields = std::make_tuple(JsonField("frame", &KeyRecord::frame),
                                                      JsonField("position", &KeyRecord::position),
                                                      JsonField("rotation", &KeyRecord::rotation));
};

// A page before its files are loaded. Exactly one of `picture` and `model` must be filled, which
// FromJsonFile checks rather than ProblemOf. An empty `name` means the file's own name is used.
struct PageRecord {
  std::string picture;
  std::string model;
  std::string name;
  double width = 0.2;
  double occlusion = 0;
  std::vector<KeyRecord> path;
  static constexpr auto kJsonFields = std::make_tuple(
      JsonField("picture", &PageRecord::picture), JsonField("model", &PageRecord::model),
      JsonField("name", &PageRecord::name), JsonField("width", &PageRecord::width),
      JsonField("occlusion", &PageRecord::occlusion), JsonField("path", &PageRecord::path));
};

// The defaults repeat those of SyntheticScene, so the two must be changed together. The lens blur
// has no field here, so a scene from JSON keeps SyntheticScene's own 0.6.
struct SceneRecord {
  int width = 640;
  int height = 480;
  double fov = 60;
  double fps = 30;
  int frames = 300;
  unsigned seed = 1;
  double noise = 3.0;
  double motionBlur = 1.0;
  double lighting = 0.25;
  std::string background;
  std::vector<PageRecord> pages;
  static constexpr auto kJsonFields = std::make_tuple(
      JsonField("width", &SceneRecord::width), JsonField("height", &SceneRecord::height),
      JsonField("fov", &SceneRecord::fov), JsonField("fps", &SceneRecord::fps),
      JsonField("frames", &SceneRecord::frames), JsonField("seed", &SceneRecord::seed),
      JsonField("noise", &SceneRecord::noise), JsonField("motionBlur", &SceneRecord::motionBlur),
      JsonField("lighting", &SceneRecord::lighting),
      JsonField("background", &SceneRecord::background), JsonField("pages", &SceneRecord::pages));
};

// Loads a picture as three 8-bit channels, grey files included, and swaps them from OpenCV's BGR
// order to the RGB that the scene keeps. An unreadable file shows up as an empty matrix, not as an
// exception, hence the check before the conversion.
Result<cv::Mat> ReadPicture(const std::filesystem::path& file) {
  cv::Mat bgr = cv::imread(file.string(), cv::IMREAD_COLOR);
  if (bgr.empty()) return Result<cv::Mat>::Failure("cannot read the picture " + file.string());
  cv::Mat rgb;
  cv::cvtColor(bgr, rgb, cv::COLOR_BGR2RGB);
  return Result<cv::Mat>::Success(rgb);
}

// An OBJ model with its material file and texture beside it.
Result<std::shared_ptr<const TexturedModel>> ReadModel(const std::filesystem::path& file) {
  using R = Result<std::shared_ptr<const TexturedModel>>;
  const auto readFile = [](const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Result<std::vector<std::uint8_t>>::Failure("cannot read " + path.string());
    return Result<std::vector<std::uint8_t>>::Success(
        {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
  };
  auto obj = readFile(file);
  if (!obj) return R::Failure(obj.Error());
  // The model refers to its other files by name, so they are looked up in the OBJ file's folder,
  // not in the working directory.
  auto model = TexturedModel::FromObj(obj.Value(), [&](std::string_view name) {
    return readFile(file.parent_path() / std::string(name));
  });
  if (!model) return R::Failure("the model " + file.string() + ": " + model.Error());
  return R::Success(std::make_shared<const TexturedModel>(std::move(model).Value()));
}

// Blends component by component: t = 0 gives `a`, t = 1 gives `b`. Angles are treated as plain
// numbers and do not wrap, so halfway from 350 to 10 degrees is 350 + (10 - 350) * 0.5 = 180, not
// 0.
template <class T>
T Lerp(const T& a, const T& b, double t) {
  // Starts without values and relies on the loop to write each element, which works for a
  // std::array; a std::vector would have no elements to write to.
  T out;
  for (std::size_t i = 0; i < a.size(); ++i) out[i] = a[i] + (b[i] - a[i]) * t;
  return out;
}

// Numbers as a message shows them: as short as they read back.
std::string Shown(double value) {
  // The stream's default of six significant digits applies: 0.25 shows as 0.25, and 1e6 as 1e+06.
  std::ostringstream out;
  out << value;
  return out.str();
}

// Both ends belong to the range. NaN fails the comparisons, so it counts as outside.
bool Within(double value, double low, double high) { return value >= low && value <= high; }

// Why the scene cannot be rendered; nothing when it can. Sizes and amounts are bounded so that
// the frames, the blur kernels and the hand's shape stay small enough to draw.
std::optional<std::string> ProblemOf(const SceneRecord& r) {
  constexpr int kMinSide = 16;
  constexpr int kMaxSide = 4096;
  constexpr double kMaxCoordinate = 1e6;
  if (r.width < kMinSide || r.width > kMaxSide || r.height < kMinSide || r.height > kMaxSide)
    return "width " + std::to_string(r.width) + " x height " + std::to_string(r.height) +
           ": each side must be " + std::to_string(kMinSide) + " to " + std::to_string(kMaxSide) +
           " pixels";
  // Written as a negated range so that NaN is refused too; `fov <= 1 || fov >= 170` would let it
  // through.
  if (!(r.fov > 1 && r.fov < 170)) return "fov " + Shown(r.fov) + ": must lie between 1 and 170";
  if (!(r.fps > 0 && r.fps <= 240)) return "fps " + Shown(r.fps) + ": must be above 0, at most 240";
  if (r.frames < 1) return "frames " + std::to_string(r.frames) + ": must be at least 1";
  if (!Within(r.noise, 0, 255)) return "noise " + Shown(r.noise) + ": must be 0 to 255 grey levels";
  if (!Within(r.motionBlur, 0, 1))
    return "motionBlur " + Shown(r.motionBlur) + ": must be 0 to 1 (a part of the frame time)";
  if (!Within(r.lighting, 0, 1)) return "lighting " + Shown(r.lighting) + ": must be 0 to 1";
  for (std::size_t i = 0; i < r.pages.size(); ++i) {
    const PageRecord& p = r.pages[i];
    const std::string page = "pages[" + std::to_string(i) + "]";
    if (!(p.width > 0 && p.width <= 100))
      return page + ": width " + Shown(p.width) + ": must be above 0, at most 100";
    if (!Within(p.occlusion, 0, 1))
      return page + ": occlusion " + Shown(p.occlusion) +
             ": must be 0 to 1 (a part of the picture's area)";
    // PresentAt is false at every frame for a page without keys, so such a page could never
    // appear.
    if (p.path.empty()) return page + " needs a path";
    for (std::size_t k = 0; k < p.path.size(); ++k) {
      const KeyRecord& key = p.path[k];
      bool bounded = Within(key.frame, -kMaxCoordinate, kMaxCoordinate);
      for (std::size_t c = 0; c < 3; ++c)
        bounded = bounded && Within(key.position[c], -kMaxCoordinate, kMaxCoordinate) &&
                  Within(key.rotation[c], -kMaxCoordinate, kMaxCoordinate);
      if (!bounded)
        return page + ".path[" + std::to_string(k) +
               "]: frame, position and rotation must lie within " + Shown(kMaxCoordinate) + " of 0";
    }
  }
  return std::nullopt;
}

// Pages one after another, each swaying in front of the camera for four seconds.
SyntheticScene SwayingPages(std::vector<SyntheticPage> pages) {
  SyntheticScene scene;
  const int perPage = 120;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    // Page i owns frames i * 120 to i * 120 + 119: the first page 0 to 119, the second 120 to 239.
    // The last key sits at perPage - 1 so that two pages never share a frame.
    const double start = static_cast<double>(i) * perPage;
    // Crosses the view from left to right while tilting and changing distance. Nothing sorts these
    // keys later, so they must be listed in frame order.
    pages[i].path = {{start, {-0.25, 0.02, 0.45}, {5, -25, 0}},
                     {start + 30, {-0.02, 0.0, 0.40}, {-10, 15, 5}},
                     {start + 60, {0.03, -0.02, 0.35}, {15, -10, -5}},
                     {start + 90, {0.0, 0.02, 0.42}, {-5, 20, 3}},
                     {start + perPage - 1, {0.28, 0.0, 0.45}, {0, 25, 0}}};
  }
  scene.pages = std::move(pages);
  // Counts `scene.pages`, since `pages` has been moved from by now. Three pictures make 360
  // frames.
  scene.frameCount = static_cast<int>(scene.pages.size()) * perPage;
  return scene;
}

}  // namespace

// Both end frames count as present, so a page with a single key exists at that frame alone. The
// test for an empty path must come first, as front() and back() need an element.
bool SyntheticPage::PresentAt(double frame) const {
  return !path.empty() && frame >= path.front().frame && frame <= path.back().frame;
}

// Outside the keys' span the nearest end key holds, so a pose is returned even where PresentAt is
// false. An empty path gives a default Pose.
Pose SyntheticPage::PoseAt(double frame) const {
  if (path.empty()) return {};
  // Finds the first key strictly later than `frame`. A frame exactly on an inner key therefore
  // starts from that key with t = 0, and where several keys share a frame the last of them counts.
  auto next = std::upper_bound(path.begin(), path.end(), frame,
                               [](double f, const PageKey& k) { return f < k.frame; });
  PageKey key;
  if (next == path.begin())
    key = path.front();
  else if (next == path.end())
    key = path.back();
  else {
    const PageKey& a = *(next - 1);
    const PageKey& b = *next;
    // Here a.frame <= frame < b.frame, so t runs from 0 up to 1; the floor keeps the divisor from
    // getting too small when keys nearly coincide. On a swaying page's first stretch, keys 0 and
    // 30 at frame 15 give t = 0.5 and x = -0.25 + 0.23 * 0.5 = -0.135.
    const double t = (frame - a.frame) / std::max(1e-9, b.frame - a.frame);
    key = {frame, Lerp(a.position, b.position, t), Lerp(a.rotation, b.rotation, t)};
  }
  const auto f = [](const std::array<double, 3>& v) {
    return std::array<float, 3>{static_cast<float>(v[0]), static_cast<float>(v[1]),
                                static_cast<float>(v[2])};
  };
  return Pose::FromPositionEuler(f(key.position), f(key.rotation));
}

Result<SyntheticScene> SyntheticScene::FromJsonFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in)
    return Result<SyntheticScene>::Failure("cannot read the synthetic scene " + file.string());
  std::ostringstream text;
  text << in.rdbuf();
  auto record = platform::FromJson<SceneRecord>(text.str());
  // No record can mean a parse error or simply no content; Error() is read just in the first case.
  if (!record.HasRecord())
    return Result<SyntheticScene>::Failure(file.string() + ": " +
                                           (record.IsError() ? record.Error() : "empty scene"));
  const SceneRecord& r = record.Value();
  // Runs before any picture or model is read, so a bad number is reported without loading files.
  if (const auto problem = ProblemOf(r))
    return Result<SyntheticScene>::Failure(file.string() + ": " + *problem);
  SyntheticScene scene{.width = r.width,
                       .height = r.height,
                       .verticalFov = r.fov,
                       .fps = r.fps,
                       .frameCount = r.frames,
                       .seed = r.seed,
                       .noise = r.noise,
                       .motionBlur = r.motionBlur,
                       .lighting = r.lighting};
  // Relative file names in the scene are resolved against the scene file's folder, so a scene can
  // be moved together with its pictures.
  const std::filesystem::path folder = file.parent_path();
  if (!r.background.empty()) {
    auto background = ReadPicture(folder / r.background);
    if (!background)
      return Result<SyntheticScene>::Failure(file.string() + ": " + background.Error());
    scene.background = background.Value();
  }
  for (std::size_t i = 0; i < r.pages.size(); ++i) {
    const PageRecord& p = r.pages[i];
    const std::string where = file.string() + ": pages[" + std::to_string(i) + "]";
    // The two are equal when both names are given or neither is; both cases are refused.
    if (p.picture.empty() == p.model.empty())
      return Result<SyntheticScene>::Failure(where + " needs either a picture or a model");
    // The default name is the file name without folder and extension: "cards/fox.png" gives "fox".
    SyntheticPage page{
        .name = std::filesystem::path(p.model.empty() ? p.picture : p.model).stem().string(),
        .width = p.width,
        .occlusion = p.occlusion};
    if (!p.name.empty()) page.name = p.name;
    if (p.model.empty()) {
      auto picture = ReadPicture(folder / p.picture);
      if (!picture) return Result<SyntheticScene>::Failure(where + ": " + picture.Error());
      page.picture = picture.Value();
    } else {
      auto model = ReadModel(folder / p.model);
      if (!model) return Result<SyntheticScene>::Failure(where + ": " + model.Error());
      page.model = model.Value();
    }
    for (const KeyRecord& k : p.path) page.path.push_back({k.frame, k.position, k.rotation});
    // The file may list keys in any order, but PoseAt needs them sorted. The sort is stable so
    // that keys with the same frame keep the file's order, which decides the one PoseAt uses.
    std::stable_sort(page.path.begin(), page.path.end(),
                     [](const PageKey& a, const PageKey& b) { return a.frame < b.frame; });
    scene.pages.push_back(std::move(page));
  }
  return Result<SyntheticScene>::Success(std::move(scene));
}

Result<SyntheticScene> SyntheticScene::FromSpec(std::string_view spec) {
  if (spec.empty())
    return Result<SyntheticScene>::Failure("synthetic: needs a scene file or a list of pictures");
  // The ending decides before any splitting, so a text that ends in ".json" is one file name even
  // if it contains commas.
  if (spec.ends_with(".json")) return FromJsonFile(std::filesystem::path(spec));
  std::vector<SyntheticPage> pages;
  std::size_t start = 0;
  // With "a.png,b.png" the commas are found at 5 and then, as the end, at 11, so `start` goes 0,
  // 6, 12 and the loop stops. Because `start == size` still runs, a trailing comma yields an empty
  // file name and fails instead of being ignored.
  while (start <= spec.size()) {
    const std::size_t comma = std::min(spec.find(',', start), spec.size());
    const std::filesystem::path file(spec.substr(start, comma - start));
    auto picture = ReadPicture(file);
    if (!picture) return Result<SyntheticScene>::Failure(picture.Error());
    pages.push_back({.name = file.stem().string(), .picture = picture.Value()});
    start = comma + 1;
  }
  return Result<SyntheticScene>::Success(SwayingPages(std::move(pages)));
}

}  // namespace platform
