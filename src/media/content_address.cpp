/*
 * Resolves server-relative addresses against the content server's root and returns the others
 * unchanged, as it does with every address while no server path is set.
 */
#include "media/content_address.h"

#include "content_store/records/scene_utilities.h"

namespace media {

std::string ContentAddress(const std::string& address) {
  using Orvanta::SceneManagement::SceneUtilities;
  if (address.empty() || address.find("://") != std::string::npos || address.front() == '/' ||
      SceneUtilities::serverPath.empty())
    return address;
  return SceneUtilities::BuildDownloadUri(SceneUtilities::serverPath, address);
}

}  // namespace media
