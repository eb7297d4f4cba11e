/*
 * Produces the sample files that "generated.json" in an authoring folder asks for: pictures,
 * videos, sounds, models and printed boxes. WriteSampleMedia parses the list into the spec
 * structs, resolves each file name inside the folder and calls the maker for its kind, turning
 * failures into lines of text while the other entries go on. Pictures are drawn with one seeded
 * generator, so the order of random draws is part of the result. Boxes reuse the picture maker for
 * their six faces.
 */
#include "app/content_tools/sample_media.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "app/content_tools/sample_model.h"
#include "backends/media/numbered_clip.h"
#include "backends/model/object_files.h"
#include "platform/json/json_mapper.h"
#include "platform/storage/file_system.h"
#include "platform/storage/path_containment.h"

namespace app {
namespace {

cv::Scalar RandomColour(cv::RNG& rng) {
  // A braced list is evaluated from left to right, which fixes the order of the three draws.
  return {rng.uniform(0.0, 255.0), rng.uniform(0.0, 255.0), rng.uniform(0.0, 255.0)};
}

cv::Point RandomPoint(cv::RNG& rng, int width, int height) {
  // The upper bounds are exclusive, so the point lies inside the canvas.
  return {rng.uniform(0, width), rng.uniform(0, height)};
}

// Corners and edges at every scale: what a feature tracker needs to find a page again.
void DrawShapes(cv::Mat& canvas, cv::RNG& rng, int count) {
  const int w = canvas.cols;
  const int h = canvas.rows;
  // The floor of 4 keeps the ranges below in order on tiny canvases: 16 pixels / 5 is 3, which
  // would put the upper bound of uniform(4, big) under the lower one.
  const int big = std::max(4, std::min(w, h) / 5);
  for (int i = 0; i < count; ++i) {
    const cv::Scalar colour = RandomColour(rng);
    // One shape in three is filled, the others get an outline 1 to 4 pixels wide. The draw happens
    // for lines and polygons too, although they do not use it; skipping it there would shift the
    // random numbers of all later shapes.
    const int thickness = rng.uniform(0, 3) == 0 ? cv::FILLED : rng.uniform(1, 5);
    switch (rng.uniform(0, 4)) {
      case 0:
        cv::circle(canvas, RandomPoint(rng, w, h), rng.uniform(3, big), colour, thickness,
                   cv::LINE_AA);
        break;
      case 1: {
        const cv::Point a = RandomPoint(rng, w, h);
        cv::rectangle(canvas, a, a + cv::Point(rng.uniform(4, big), rng.uniform(4, big)), colour,
                      thickness);
        break;
      }
      case 2:
        cv::line(canvas, RandomPoint(rng, w, h), RandomPoint(rng, w, h), colour, rng.uniform(1, 4),
                 cv::LINE_AA);
        break;
      default: {
        std::vector<cv::Point> corners;
        const cv::Point centre = RandomPoint(rng, w, h);
        // Three to six corners around the centre. They may fall outside the canvas, where OpenCV
        // clips the polygon.
        for (int k = rng.uniform(3, 7); k > 0; --k)
          corners.push_back(centre + cv::Point(rng.uniform(-big, big), rng.uniform(-big, big)));
        cv::fillPoly(canvas, std::vector{corners}, colour, cv::LINE_AA);
      }
    }
  }
}

void DrawLabel(cv::Mat& canvas, const std::string& label, double scale, cv::Point origin) {
  // A thick black text under a thin white one leaves a dark outline, so the label reads on any
  // background. At scale 2.4 the strokes are 14 and 4 pixels wide.
  cv::putText(canvas, label, origin, cv::FONT_HERSHEY_DUPLEX, scale, {0, 0, 0},
              static_cast<int>(scale * 6), cv::LINE_AA);
  cv::putText(canvas, label, origin, cv::FONT_HERSHEY_DUPLEX, scale, {255, 255, 255},
              static_cast<int>(scale * 2), cv::LINE_AA);
}

// Shapes drifting over a background that shifts colour, with the label: the picture under each
// frame's number.
void DrawVideoBackground(cv::Mat& frame, const std::string& label, int index, int count) {
  const int width = frame.cols;
  const int height = frame.rows;
  // Runs from 0 to just below 1: frame 15 of 30 has phase 0.5 and the background (100, 90, 140).
  // The lower bound of 1 avoids a division by zero.
  const double phase = static_cast<double>(index) / std::max(1, count);
  frame.setTo(cv::Scalar(40 + 120 * phase, 90, 200 - 120 * phase));
  cv::RNG rng(12345);  // the same shapes every frame, moved by the phase
  for (int i = 0; i < 12; ++i) {
    const cv::Point start = RandomPoint(rng, width, height);
    // Each shape gets its own direction and reaches its full offset as the phase nears 1; in frame
    // 0 all stand at their start. The number of draws must not depend on the index, or shapes
    // would jump between frames.
    const cv::Point drift(static_cast<int>(rng.uniform(-1.0, 1.0) * width * phase),
                          static_cast<int>(rng.uniform(-1.0, 1.0) * height * phase));
    cv::circle(frame, start + drift, rng.uniform(6, std::max(7, height / 6)), RandomColour(rng),
               cv::FILLED, cv::LINE_AA);
  }
  DrawLabel(frame, label, height / 160.0, {width / 10, height * 9 / 10});
}

// One picture entry of the list. The table below ties JSON names to members, so a new member needs
// a line there to be read.
struct PictureSpec {
  std::string file;
  std::string label;
  std::uint32_t seed = 1;
  int width = 640;
  int height = 480;
  // Left, top, width, height as parts of the picture; empty for none.
  std::vector<float> flatArea;
  std::string flatColor = "#1FB83A";
  static constexpr auto kJsonFields =
      std::make_tuple(platform::JsonField("file", &PictureSpec::file),
                      platform::JsonField("label", &PictureSpec::label),
                      platform::JsonField("seed", &PictureSpec::seed),
                      platform::JsonField("width", &PictureSpec::width),
                      platform::JsonField("height", &PictureSpec::height),
                      platform::JsonField("flatArea", &PictureSpec::flatArea),
                      platform::JsonField("flatColor", &PictureSpec::flatColor));
};

// The spec's flat area, or a message saying what is wrong with it.
platform::Result<std::optional<FlatArea>> FlatAreaOf(const PictureSpec& spec) {
  using R = platform::Result<std::optional<FlatArea>>;
  // No flat area is a valid wish, so it succeeds with an empty optional; failure is kept for
  // values that are wrong.
  if (spec.flatArea.empty()) return R::Success(std::nullopt);
  const auto& a = spec.flatArea;
  // Offset plus size may reach 1 but not pass it: [0.5, 0.5, 0.5, 0.5] is the lower right quarter,
  // while a left of 0.6 with the same width is refused.
  if (a.size() != 4 || a[0] < 0.f || a[1] < 0.f || a[2] <= 0.f || a[3] <= 0.f ||
      a[0] + a[2] > 1.f || a[1] + a[3] > 1.f)
    return R::Failure("flatArea must be [left, top, width, height] inside the picture (0..1)");
  unsigned rgb = 0;
  if (spec.flatColor.size() != 7 || spec.flatColor[0] != '#' ||
      std::sscanf(spec.flatColor.c_str() + 1, "%6x", &rgb) != 1)
    return R::Failure("flatColor must read #RRGGBB");
  // The casts keep the low 8 bits of each shift: "#1FB83A" gives red 31, green 184 and blue 58.
  return R::Success(FlatArea{a[0], a[1], a[2], a[3], static_cast<std::uint8_t>(rgb >> 16),
                             static_cast<std::uint8_t>(rgb >> 8), static_cast<std::uint8_t>(rgb)});
}

struct VideoSpec {
  std::string file;
  std::string label;
  int width = 320;
  int height = 240;
  int framesPerSecond = 15;
  int frameCount = 30;
  static constexpr auto kJsonFields =
      std::make_tuple(platform::JsonField("file", &VideoSpec::file),
                      platform::JsonField("label", &VideoSpec::label),
                      platform::JsonField("width", &VideoSpec::width),
                      platform::JsonField("height", &VideoSpec::height),
                      platform::JsonField("framesPerSecond", &VideoSpec::framesPerSecond),
                      platform::JsonField("frameCount", &VideoSpec::frameCount));
};

// One tone entry; the rate is in samples per second and the length in seconds.
struct SoundSpec {
  std::string file;
  double frequency = 440.0;
  double seconds = 2.0;
  int sampleRate = 44'100;
  static constexpr auto kJsonFields =
      std::make_tuple(platform::JsonField("file", &SoundSpec::file),
                      platform::JsonField("frequency", &SoundSpec::frequency),
                      platform::JsonField("seconds", &SoundSpec::seconds),
                      platform::JsonField("sampleRate", &SoundSpec::sampleRate));
};

struct ModelSpec {
  std::string file;
  std::string label;
  std::uint32_t seed = 1;
  float edge = 0.1f;
  int pictureSize = 256;
  static constexpr auto kJsonFields = std::make_tuple(
      platform::JsonField("file", &ModelSpec::file),
      platform::JsonField("label", &ModelSpec::label),
      platform::JsonField("seed", &ModelSpec::seed), platform::JsonField("edge", &ModelSpec::edge),
      platform::JsonField("pictureSize", &ModelSpec::pictureSize));
};

// A printed box for object tracking: one picture a face, labelled with `label` and the face.
struct ObjectSpec {
  std::string file;  // the OBJ file; its .mtl and .jpg are written beside it
  std::string label;
  std::uint32_t seed = 1;
  std::array<float, 3> size{0.12f, 0.09f, 0.06f};
  int faceSize = 512;
  static constexpr auto kJsonFields =
      std::make_tuple(platform::JsonField("file", &ObjectSpec::file),
                      platform::JsonField("label", &ObjectSpec::label),
                      platform::JsonField("seed", &ObjectSpec::seed),
                      platform::JsonField("size", &ObjectSpec::size),
                      platform::JsonField("faceSize", &ObjectSpec::faceSize));
};

// The root of "generated.json", with one list for each kind of file.
struct GeneratedFiles {
  std::vector<PictureSpec> pictures;
  std::vector<VideoSpec> videos;
  std::vector<SoundSpec> sounds;
  std::vector<ModelSpec> models;
  std::vector<ObjectSpec> objects;
  static constexpr auto kJsonFields =
      std::make_tuple(platform::JsonField("pictures", &GeneratedFiles::pictures),
                      platform::JsonField("videos", &GeneratedFiles::videos),
                      platform::JsonField("sounds", &GeneratedFiles::sounds),
                      platform::JsonField("models", &GeneratedFiles::models),
                      platform::JsonField("objects", &GeneratedFiles::objects));
};

platform::Result<bool> WriteSampleObject(const std::filesystem::path& objFile,
                                         const ObjectSpec& spec) {
  using R = platform::Result<bool>;
  // The stem of this name is passed on as the base name of the box's files, and the extension is
  // checked so that the name asked for is the one meant.
  if (objFile.extension() != ".obj") return R::Failure("an object's file must end in .obj");
  if (spec.faceSize < 64 || spec.faceSize > 2048) return R::Failure("face size out of range");
  // The negated comparison also refuses NaN.
  if (std::ranges::any_of(spec.size, [](float side) { return !(side > 0); }))
    return R::Failure("the box's sides must be positive");
  // A face's position here is its index in the array below and its offset from the seed, so
  // reordering the names changes the pictures.
  static constexpr std::array<const char*, 6> kFaces{"FRONT", "BACK", "RIGHT",
                                                     "LEFT",  "TOP",  "BOTTOM"};
  std::array<cv::Mat, 6> faces;
  for (std::size_t i = 0; i < faces.size(); ++i) {
    // Each face gets its own seed, 1 to 6 for a box with seed 1. Otherwise all six would share the
    // same shapes and differ by little more than the label.
    auto jpeg = MakeSamplePicture(spec.label + " " + kFaces[i], spec.seed + static_cast<int>(i),
                                  spec.faceSize, spec.faceSize);
    if (!jpeg) return R::Failure(jpeg.Error());
    // The face comes back as JPEG bytes, so it is decoded to pixels again; OpenCV decodes to blue,
    // green, red, and the faces are handed on as red, green, blue.
    cv::Mat bgr = cv::imdecode(jpeg.Value(), cv::IMREAD_COLOR);
    cv::cvtColor(bgr, faces[i], cv::COLOR_BGR2RGB);
  }
  return platform::BoxObjectFiles(objFile.stem().string(),
                                  {spec.size[0], spec.size[1], spec.size[2]}, faces, spec.faceSize)
      .Write(objFile.parent_path());
}

}  // namespace

platform::Result<std::vector<std::uint8_t>> MakeSamplePicture(const std::string& label,
                                                              std::uint32_t seed, int width,
                                                              int height,
                                                              const std::optional<FlatArea>& flat) {
  using R = platform::Result<std::vector<std::uint8_t>>;
  // Checked before the canvas is allocated, so a wrong number in the list cannot ask for a huge
  // image.
  if (width < 16 || height < 16 || width > 8192 || height > 8192)
    return R::Failure("picture size out of range");
  // Background, shapes and grain draw from this one generator in turn. An extra draw anywhere
  // changes everything after it, and with it the picture that a seed stands for.
  cv::RNG rng(seed);
  cv::Mat canvas(height, width, CV_8UC3);
  canvas.setTo(RandomColour(rng));
  DrawShapes(canvas, rng, 220);
  cv::Mat grain(height, width, CV_8UC3);
  // The grain is unsigned, so negative samples of the normal distribution become 0 and about half
  // of the values add nothing.
  rng.fill(grain, cv::RNG::NORMAL, cv::Scalar::all(0), cv::Scalar::all(14));
  canvas += grain;
  // Takes half of the grain back: a value of 100 with grain 20 goes to 120 and then 110. Near
  // white the sum saturates first, so 250 goes to 255 and then 245, which leaves grain visible
  // there too.
  canvas -= grain * 0.5;
  DrawLabel(canvas, label, height / 200.0, {width / 12, height * 3 / 5});
  // Drawn last so that it covers shapes, grain and label with one even colour. The parts are
  // scaled to pixels and cut to whole numbers: left 0.25 of 640 is 160. The colour is given in
  // blue, green, red order.
  if (flat)
    cv::rectangle(
        canvas,
        cv::Rect(static_cast<int>(flat->left * width), static_cast<int>(flat->top * height),
                 static_cast<int>(flat->width * width), static_cast<int>(flat->height * height)),
        cv::Scalar(flat->blue, flat->green, flat->red), cv::FILLED);
  std::vector<std::uint8_t> jpeg;
  if (!cv::imencode(".jpg", canvas, jpeg, {cv::IMWRITE_JPEG_QUALITY, 88}))
    return R::Failure("JPEG encoding failed");
  return R::Success(std::move(jpeg));
}

platform::Result<bool> WriteSampleVideo(const std::filesystem::path& file, const std::string& label,
                                        int width, int height, int framesPerSecond,
                                        int frameCount) {
  // Rate and length are checked here; the size is handed on as it is.
  if (framesPerSecond < 1 || frameCount < 1)
    return platform::Result<bool>::Failure("video rate or length out of range");
  return platform::WriteNumberedClip(
      file,
      {.width = width,
       .height = height,
       .framesPerSecond = framesPerSecond,
       .frameCount = frameCount},
      [&](cv::Mat& frame, int index) { DrawVideoBackground(frame, label, index, frameCount); });
}

platform::Result<bool> WriteSampleTone(const std::filesystem::path& file, double frequency,
                                       double seconds, int sampleRate) {
  using R = platform::Result<bool>;
  // Checked before the writer is created, so a refused tone leaves no file behind.
  if (frequency <= 0.0 || seconds <= 0.0 || sampleRate < 8'000)
    return R::Failure("tone frequency, length or rate out of range");
  auto writer = platform::MediaFileWriter::Create(file, {.sampleRate = sampleRate, .channels = 1});
  if (!writer) return R::Failure(writer.Error());
  // A failure to add the sound is returned at once, without finishing the file.
  if (auto added = writer.Value()->AddSound(platform::Tone(frequency, 0.5, sampleRate, seconds));
      !added)
    return added;
  // Finishing can fail as well, so its result is the result of the whole call.
  return writer.Value()->Finish();
}

// Returns one line for each problem, and an empty list when every entry was written. A list that
// cannot be read or parsed gives a single line and no files.
std::vector<std::string> WriteSampleMedia(const std::filesystem::path& authoringFolder) {
  const std::filesystem::path listFile = authoringFolder / "generated.json";
  auto text = platform::ReadTextFile(listFile);
  if (!text) return {listFile.string() + ": " + text.Error()};
  auto list = platform::FromJson<GeneratedFiles>(text.Value());
  if (!list.HasRecord())
    return {listFile.string() + ": " + (list.IsError() ? list.Error() : "empty document")};

  std::vector<std::string> problems;
  // Turns a name from the list into a path, or reports that it leaves the folder. The report is
  // made here, so the loops below just move on to the next entry.
  auto destination = [&](const std::string& path) -> std::optional<std::filesystem::path> {
    auto file = platform::ResolveInside(authoringFolder, path);
    if (!file)
      problems.push_back(
          fmt::format("{}: \"{}\" leads out of the authoring folder", listFile.string(), path));
    return file;
  };
  for (const PictureSpec& picture : list.Value().pictures) {
    const auto file = destination(picture.file);
    if (!file) continue;
    // A bad flat area is found before any drawing is done, and it costs only this picture.
    const auto flat = FlatAreaOf(picture);
    if (!flat) {
      problems.push_back(picture.file + ": " + flat.Error());
      continue;
    }
    auto jpeg =
        MakeSamplePicture(picture.label, picture.seed, picture.width, picture.height, flat.Value());
    // The branches run in order: only a finished picture leads to creating its folder, and the
    // file is written only once the folder is there.
    if (!jpeg)
      problems.push_back(picture.file + ": " + jpeg.Error());
    else if (!platform::CreateFolder(file->parent_path()) ||
             !platform::WriteFileBytes(*file, jpeg.Value()))
      problems.push_back(picture.file + ": cannot be written");
  }
  for (const VideoSpec& video : list.Value().videos) {
    const auto file = destination(video.file);
    if (!file) continue;
    auto written = WriteSampleVideo(*file, video.label, video.width, video.height,
                                    video.framesPerSecond, video.frameCount);
    if (!written) problems.push_back(video.file + ": " + written.Error());
  }
  for (const SoundSpec& sound : list.Value().sounds) {
    const auto file = destination(sound.file);
    if (!file) continue;
    auto written = WriteSampleTone(*file, sound.frequency, sound.seconds, sound.sampleRate);
    if (!written) problems.push_back(sound.file + ": " + written.Error());
  }
  for (const ModelSpec& model : list.Value().models) {
    const auto file = destination(model.file);
    if (!file) continue;
    auto written = WriteSampleModel(*file, model.label, model.seed, model.edge, model.pictureSize);
    if (!written) problems.push_back(model.file + ": " + written.Error());
  }
  // Boxes take the whole spec, since the extension, face size and side checks are made in
  // WriteSampleObject.
  for (const ObjectSpec& object : list.Value().objects) {
    const auto file = destination(object.file);
    if (!file) continue;
    auto written = WriteSampleObject(*file, object);
    if (!written) problems.push_back(object.file + ": " + written.Error());
  }
  return problems;
}

}  // namespace app
