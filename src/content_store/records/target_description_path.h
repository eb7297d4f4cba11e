#pragma once

#include <string_view>

namespace Orvanta::SceneManagement {

// A dataset's image path names either a picture or a target description compiled ahead of time
// by `orvanta target compile`, told apart by the description's extension ".target".
inline constexpr std::string_view kTargetDescriptionExtension = ".target";
bool IsTargetDescriptionPath(std::string_view path);

}  // namespace Orvanta::SceneManagement
