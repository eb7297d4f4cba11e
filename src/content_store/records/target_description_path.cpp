/*
 * Tests a path's ending regardless of ASCII case; the size check keeps substr in range and refuses
 * a bare ".target".
 */
#include "content_store/records/target_description_path.h"

#include "platform/ascii_case.h"

namespace Orvanta::SceneManagement {

bool IsTargetDescriptionPath(std::string_view path) {
  return path.size() > kTargetDescriptionExtension.size() &&
         platform::AsciiLower(path.substr(path.size() - kTargetDescriptionExtension.size())) ==
             kTargetDescriptionExtension;
}

}  // namespace Orvanta::SceneManagement
