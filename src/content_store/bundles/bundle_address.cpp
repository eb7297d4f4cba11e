/*
 * Cuts a bundle's cache name out of an address by string steps: query and fragment go first, then
 * scheme and host, then everything through the bundle folder.
 */
#include "content_store/bundles/bundle_address.h"

namespace bundles {

std::string BundleNameFromAddress(std::string_view address) {
  address = address.substr(0, address.find_first_of("?#"));
  if (const auto scheme = address.find("://"); scheme != std::string_view::npos) {
    address.remove_prefix(scheme + 3);
    const auto path = address.find('/');
    // The path keeps its leading "/", which the folder search below needs when the bundle folder
    // lies directly at the server root.
    address.remove_prefix(path == std::string_view::npos ? address.size() : path);
  }
  const std::string folder = "/" + std::string(kBundleFolder);
  if (const auto at = address.rfind(folder); at != std::string_view::npos)
    return std::string(address.substr(at + folder.size()));
  while (address.starts_with('/')) address.remove_prefix(1);
  return std::string(address);
}

}  // namespace bundles
