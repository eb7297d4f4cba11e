/*
 * Builds printed boxes, tins and books as in-memory object files, turns them into models or
 * tracker parameters, and measures how an object tracker follows them. The object builders feed
 * ModelOf and ParametersOf, which both read the map from ObjectFiles::Files, the second with a
 * folder prefix on its keys. RunObjectSequence then submits and polls frame by frame, and the two
 * error functions compare one resulting observation with its truth. Target and page names must
 * agree, because they are the only link between a report and the truth.
 */
#include "support/tracking_objects.h"

#include <fstream>
#include <iterator>
#include <opencv2/imgproc.hpp>

#include "backends/tracking/object_pose.h"
#include "platform/tracking/tracking_buffer.h"
#include "support/source_dir.h"
#include "support/tracking_sequences.h"

namespace platform {
namespace {

// Cuts the largest centred square: a 420 x 560 picture gives side 420 at x 0, y 70. The result is
// a view that shares the pixels of `picture`, not a copy.
cv::Mat Square(const cv::Mat& picture) {
  const int side = std::min(picture.cols, picture.rows);
  return picture(cv::Rect((picture.cols - side) / 2, (picture.rows - side) / 2, side, side));
}

// Reads in binary mode, so the JPEG bytes also come through unchanged. A file that can't be opened
// gives an empty string, not an error.
std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

ObjectFiles GeneratedBox(unsigned seed, cv::Vec3f size) {
  std::array<cv::Mat, 6> faces;
  // Seed 3 takes pictures 30 to 35. The tin and the book derive their picture seeds the same way,
  // so objects meant to look different need different seeds, even across kinds.
  for (unsigned i = 0; i < 6; ++i) faces[i] = Square(GeneratedPicture(seed * 10 + i));
  return BoxObjectFiles("box" + std::to_string(seed), size, faces, 384);
}

ObjectFiles GeneratedTin(unsigned seed) {
  cv::Mat label;
  // The two pictures side by side make a label of 840 x 560; hconcat needs equal heights and
  // types.
  cv::hconcat(GeneratedPicture(seed * 10, 420, 560), GeneratedPicture(seed * 10 + 1, 420, 560),
              label);
  return CylinderObjectFiles("tin" + std::to_string(seed), 0.04f, 0.11f, label,
                             Square(GeneratedPicture(seed * 10 + 2)));
}

ObjectFiles GeneratedBook(unsigned seed) {
  std::array<cv::Mat, 6> faces;
  for (unsigned i = 0; i < 6; ++i) faces[i] = GeneratedPicture(seed * 10 + i);
  return BoxObjectFiles("book" + std::to_string(seed), {0.15f, 0.21f, 0.03f}, faces, 384);
}

ObjectFiles SampleGiftBox() {
  const auto folder = testing_support::SourceDir() / "examples" / "sample-content" / "Objects";
  ObjectFiles files{.name = "giftbox",
                    .obj = ReadText(folder / "giftbox.obj"),
                    .mtl = ReadText(folder / "giftbox.mtl")};
  const std::string jpeg = ReadText(folder / "giftbox.jpg");
  files.jpeg.assign(jpeg.begin(), jpeg.end());
  return files;
}

// Returns null when the model can't be built. The callback looks up the files the OBJ refers to in
// `all`, so nothing is read from disk, and a name not in the map becomes a failure result.
std::shared_ptr<const TexturedModel> ModelOf(const ObjectFiles& files) {
  const auto all = files.Files();
  auto model = TexturedModel::FromObj(all.at(files.ObjName()), [&](std::string_view name) {
    const auto it = all.find(std::string(name));
    return it == all.end() ? Result<std::vector<std::uint8_t>>::Failure("missing")
                           : Result<std::vector<std::uint8_t>>::Success(it->second);
  });
  return model ? std::make_shared<const TexturedModel>(std::move(model).Value()) : nullptr;
}

ObjectTargetParameters ParametersOf(const ObjectFiles& files, std::string name) {
  const std::string folder = "file:///objects/";
  ObjectTargetParameters parameters{.objPath = folder + files.ObjName(),
                                    .name = name.empty() ? files.name : std::move(name)};
  // The keys carry the same folder prefix as objPath, so the OBJ path and its buffer key match.
  for (const auto& [key, bytes] : files.Files(folder))
    parameters.buffers[key] = TrackingBuffer::CopyOf(bytes);
  return parameters;
}

ObjectRun RunObjectSequence(const SyntheticRenderer& renderer, Tracker& tracker) {
  ObjectRun run;
  const SyntheticScene& scene = renderer.scene();
  for (int f = 0; f < scene.frameCount; ++f) {
    RenderedFrame rendered = renderer.Render(f);
    auto frame = std::make_shared<CameraFrame>();
    frame->index = f;
    frame->timestamp = f / scene.fps;
    frame->width = rendered.rgb.cols;
    frame->height = rendered.rgb.rows;
    frame->intrinsics = renderer.intrinsics();
    frame->rgb.assign(rendered.rgb.data, rendered.rgb.data + rendered.rgb.total() * 3);
    tracker.SubmitFrame(frame);
    const std::optional<TrackerResult> result = tracker.Poll();
    std::vector<ObjectObservation> pages;
    // One observation per true page, in the renderer's order. A frame without a report keeps
    // `tracked` false here; nothing carries over from the frame before.
    for (const PageTruth& truth : rendered.truth) pages.push_back({.truth = truth});
    const auto pageOf = [&](const std::string& name) -> ObjectObservation* {
      for (auto& page : pages)
        if (page.truth.name == name) return &page;
      return nullptr;
    };
    if (result) {
      for (const auto& found : result->found) {
        ObjectObservation* page = pageOf(found->name());
        if (page) page->foundNow = true;
        // A name that no page carries counts as a false found too, as does a page that is not in
        // view.
        if (!page || !page->truth.present) ++run.falseFounds;
      }
      for (const auto& lost : result->lost)
        if (ObjectObservation* page = pageOf(lost->name())) page->lostNow = true;
      for (const TargetInstance& instance : result->instances)
        if (ObjectObservation* page = pageOf(instance.target->name())) {
          page->tracked = true;
          page->pose = instance.pose;
        }
    }
    run.frames.push_back(std::move(pages));
  }
  return run;
}

double RotationError(const ObjectObservation& o) {
  return RotationDifferenceDegrees(o.pose, o.truth.pose);
}

// Distance between the two positions over the true distance: truth (0, 0, 0.5) and report (0,
// 0.03, 0.54) differ by 0.05, which gives 0.1. The lower bound on the divisor avoids dividing by
// zero.
double TranslationError(const ObjectObservation& o) {
  const cv::Vec3d a(o.pose(0, 3), o.pose(1, 3), o.pose(2, 3));
  const cv::Vec3d b(o.truth.pose(0, 3), o.truth.pose(1, 3), o.truth.pose(2, 3));
  return cv::norm(a - b) / std::max(1e-9, cv::norm(b));
}

}  // namespace platform
