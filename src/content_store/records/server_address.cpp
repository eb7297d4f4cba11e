// The address builders of SceneUtilities.
#include <string>
#include <string_view>

#include "content_store/records/address_path.h"
#include "content_store/records/scene_utilities.h"

namespace Orvanta::SceneManagement {
namespace {

// Both names are matched case-sensitively against the end of a root and are also what gets
// appended.
constexpr std::string_view kBundleFolder = "AssetBundles";
constexpr std::string_view kPlatformFolder = "Android";

// The root with a scheme in front and without one trailing "/".
std::string RootWithScheme(std::string_view downloadServer, bool isLocal) {
  std::string root;
  // The prefix "http" also covers "https", so a root with either scheme keeps its own.
  if (!downloadServer.starts_with("http")) root = isLocal ? "file:///" : "http://";
  // Both builders append their own "/", and the folder test in BuildAssetBundlesUri needs the name
  // at the very end.
  if (downloadServer.ends_with('/')) downloadServer.remove_suffix(1);
  root += downloadServer;
  return root;
}

// The path as an address part: without one leading "/", percent-encoded.
std::string AddressPart(std::string_view path) {
  // Dropped because the callers put a "/" in front of this part.
  if (path.starts_with('/')) path.remove_prefix(1);
  return EncodeAddressPath(path);
}

}  // namespace

std::string SceneUtilities::BuildDownloadUri(std::string_view downloadServer,
                                             std::string_view pathToFile, bool isLocal) {
  return RootWithScheme(downloadServer, isLocal) + "/" + AddressPart(pathToFile);
}

std::string SceneUtilities::BuildAssetBundlesUri(std::string_view downloadServer,
                                                 std::string_view pathToFile, bool isLocal) {
  std::string base = RootWithScheme(downloadServer, isLocal);
  if (base.ends_with(kBundleFolder)) base.resize(base.size() - kBundleFolder.size());
  base += base.ends_with(kPlatformFolder) ? "/" : "/" + std::string(kPlatformFolder) + "/";
  return base + std::string(kBundleFolder) + "/" + AddressPart(pathToFile);
}

}  // namespace Orvanta::SceneManagement
