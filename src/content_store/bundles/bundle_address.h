#pragma once

#include <string>
#include <string_view>

namespace bundles {

// The platform's bundle folder under a content server root. The manifest bundle lies in it as
// "AssetBundles", every other bundle at its name (its bundle key, "content/<dataset>/<target>").
inline constexpr std::string_view kBundleFolder = "Android/AssetBundles/";
inline constexpr std::string_view kManifestBundleName = "AssetBundles";

// The name a bundle is cached under, taken from its address: what follows the last
// "/Android/AssetBundles/" of the address's path (query and fragment dropped). So the cache
// knows a bundle by its key, whatever server it came from. An address without the bundle folder
// gives its whole path without the leading "/".
std::string BundleNameFromAddress(std::string_view address);

}  // namespace bundles
