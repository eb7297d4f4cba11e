/*
 * Checks a bundle by loading its objects through a real engine and collecting the loader's errors.
 * The returned function owns the engine and its backends, and makes a new loader for each bundle
 * it is given. Loading continues after a failure, so one run reports the problems of all objects.
 */
#include "app/content_tools/bundle_validator.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>

#include "backends/codec/opencv_image_codec.h"
#include "backends/media/ffmpeg_video_decoder.h"
#include "backends/model/gltf_model_importer.h"
#include "content_store/bundles/bundle_object_loader.h"
#include "engine/engine.h"

namespace app {
namespace {

// The backends outlive the engine that points at them.
struct ValidationEngine {
  explicit ValidationEngine(std::filesystem::path shippedAssets)
      : engine({.imageCodec = &imageCodec,
                .modelImporter = &modelImporter,
                .streamingAssetsPath = std::move(shippedAssets)}) {}
  platform::OpenCvImageCodec imageCodec;
  platform::GltfModelImporter modelImporter;
  platform::FfmpegVideoDecoder videoDecoder;
  // Declared last, so it is built after the backends it points at and destroyed before them.
  engine::Engine engine;
};

}  // namespace

BundleValidator EngineBundleValidator(std::filesystem::path shippedAssets) {
  // Shared because std::function must be copyable; copies of the validator use this same engine.
  auto validation = std::make_shared<ValidationEngine>(std::move(shippedAssets));
  return [validation](const bundles::BundleContents& contents, std::string_view bundleName) {
    std::vector<std::string> problems;
    const auto& objects = contents.objects();
    // The emptiness test comes first, as front() on an empty list is undefined.
    if (objects.empty() || objects.front().kind != bundles::BundleObjectKind::Template)
      problems.push_back(fmt::format(
          "bundle {}: the first object is no template (the content loader builds the first object)",
          bundleName));
    engine::Engine& engine = validation->engine;
    bundles::BundleObjectLoader loader(contents, {engine,
                                                  &validation->imageCodec,
                                                  engine.services().audioDecoder,
                                                  {},
                                                  std::string(bundleName),
                                                  &validation->videoDecoder});
    for (const auto& object : objects) {
      auto made = loader.Load(object.name);
      // Splits a multi-line error into one problem per line: "a\nb" gives "a" (0 to 1), then "b"
      // (2 to 3), and start 4 ends the loop. std::min turns find's npos into the text's end. An
      // object that loads skips the loop.
      for (std::size_t start = 0; !made && start < made.Error().size();) {
        const std::size_t end = std::min(made.Error().find('\n', start), made.Error().size());
        problems.push_back(made.Error().substr(start, end - start));
        start = end + 1;
      }
    }
    return problems;
  };
}

}  // namespace app
