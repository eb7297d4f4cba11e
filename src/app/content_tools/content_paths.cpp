/*
 * Builds the server paths and bundle keys by joining text, and judges by text alone, without
 * touching the disk, whether a path stays below its folder.
 */
#include "app/content_tools/content_paths.h"

#include "content_store/bundles/bundle_address.h"
#include "platform/ascii_case.h"

namespace app::content_paths {

std::string DatasetDocument(std::string_view datasetName) {
  return "Datasets/" + std::string(datasetName) + ".json";
}

std::string BundleKey(std::string_view datasetName, std::string_view targetName) {
  return "content/" + platform::AsciiLower(datasetName) + "/" + platform::AsciiLower(targetName);
}

std::string BundlePath(std::string_view bundleKey) {
  return std::string(bundles::kBundleFolder) + std::string(bundleKey);
}

std::string ManifestPath() { return BundlePath(bundles::kManifestBundleName); }

std::string LanguagePath(std::string_view fileName) {
  return "LanguageData/" + std::string(fileName);
}

bool StaysInside(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find('\0') != std::string_view::npos)
    return false;
  // Depth counts the folders entered so far. "a/../b" goes 1, 0, 1 and passes; "../a" drops to -1
  // and fails at once; "a/.." ends at 0, the folder itself, and fails too. Empty parts, as in
  // "a//b", and "." change nothing.
  int depth = 0;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view part = path.substr(start, end - start);
    if (part == "..") {
      if (--depth < 0) return false;
    } else if (!part.empty() && part != ".") {
      ++depth;
    }
    start = end + 1;
  }
  return depth > 0;
}

}  // namespace app::content_paths
