/*
 * Builds a reader that resolves names against the model's own folder and owns copies of both
 * paths.
 */
#include "engine/assets/files_beside.h"

#include "platform/storage/file_system.h"
#include "platform/storage/path_containment.h"

namespace engine {

platform::ModelFileReader FilesBeside(std::filesystem::path root, std::string_view modelPath) {
  const auto slash = modelPath.rfind('/');
  // The slash is kept: "props/chair.gltf" gives "props/", while a model directly under the root
  // gives an empty folder.
  std::string folder =
      slash == std::string_view::npos ? std::string() : std::string(modelPath.substr(0, slash + 1));
  return [root = std::move(root), folder = std::move(folder)](std::string_view uri) {
    using R = platform::Result<std::vector<std::uint8_t>>;
    const auto file = platform::ResolveInside(root, folder + std::string(uri));
    if (!file) return R::Failure("leads out of the folder");
    return platform::ReadFileBytes(*file);
  };
}

}  // namespace engine
