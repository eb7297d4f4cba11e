// Content bundles from the server and the cache, and every object in them: templates through
// the scene-file reader (with the assets they name), pictures, videos, sounds, meshes, texts and
// the manifest. The digest is set
// right before decoding (when the input is long enough to hold one), so that mutations reach
// the objects instead of stopping at the digest check.
// seeds: packed/Android/AssetBundles/AssetBundles packed/Android/AssetBundles/content/*/*
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "app/all_types.h"
#include "backends/codec/opencv_image_codec.h"
#include "content_store/bundles/bundle_format.h"
#include "content_store/bundles/bundle_object_loader.h"
#include "engine/engine.h"
#include "fuzz_input.h"

namespace {

constexpr std::size_t kDigestOffset = 12;
constexpr std::size_t kBodyOffset = kDigestOffset + 16;

void PutDigest(std::vector<std::uint8_t>& file) {
  if (file.size() < kBodyOffset) return;
  const bundles::VersionHash digest =
      bundles::VersionHash::Of(std::span(file).subspan(kBodyOffset));
  for (int i = 0; i < 8; ++i) {
    file[kDigestOffset + i] = static_cast<std::uint8_t>(digest.high() >> (8 * i));
    file[kDigestOffset + 8 + i] = static_cast<std::uint8_t>(digest.low() >> (8 * i));
  }
}

struct World {
  World() { app::RegisterAllTypes(); }
  engine::Engine engine;
  platform::OpenCvImageCodec codec;
  std::filesystem::path objects = std::filesystem::temp_directory_path() /
                                  ("orvanta-fuzz-objects-" + std::to_string(::getpid()));
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static World world;
  auto file = std::make_shared<std::vector<std::uint8_t>>(data, data + size);
  PutDigest(*file);
  auto contents = bundles::DecodeBundle(file);
  if (!contents) return 0;
  const bundles::ObjectDecodingContext context{world.engine, &world.codec, nullptr, world.objects,
                                               "fuzzed"};
  bundles::BundleObjectLoader loader(std::move(contents).Value(), context);
  for (const auto& object : loader.contents().objects()) {
    auto loaded = loader.Load(object.name);
    (void)loaded;
  }
  std::error_code ignored;
  std::filesystem::remove_all(world.objects, ignored);
  return 0;
}
