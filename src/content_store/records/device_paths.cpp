/*
 * Maps names from server documents to files in the storage folder, refusing those that lead out of
 * it. A module image title is first checked for separators, then built into a document path, so
 * both kinds go through the same containment check and a refusal is logged once.
 */
#include "content_store/records/device_paths.h"

#include <string>

#include "platform/log.h"
#include "platform/storage/path_containment.h"

namespace Orvanta::SceneManagement {
namespace {

constexpr std::string_view kModuleImagesFolder = "StreamingAssets/Images/";

void LogRefused(std::string_view path) {
  platform::Log::Warning("Path \"" + std::string(path) +
                         "\" leads outside the storage folder; not used");
}

}  // namespace

std::optional<std::filesystem::path> DocumentFileInStorage(
    const std::filesystem::path& persistentDataPath, std::string_view documentPath) {
  std::optional<std::filesystem::path> file =
      platform::ResolveInside(persistentDataPath, documentPath);
  if (!file) LogRefused(documentPath);
  return file;
}

std::optional<std::filesystem::path> ModuleImageInStorage(
    const std::filesystem::path& persistentDataPath, std::string_view title) {
  // Containment alone is not enough here: a title such as "a/b" could stay inside storage and
  // still name a file in another folder. The title "Zoo" gives "StreamingAssets/Images/Zoo.png".
  if (title.find('/') != std::string_view::npos) {
    LogRefused(title);
    return std::nullopt;
  }
  return DocumentFileInStorage(persistentDataPath,
                               std::string(kModuleImagesFolder) + std::string(title) + ".png");
}

}  // namespace Orvanta::SceneManagement
