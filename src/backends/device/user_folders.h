#pragma once

#include <filesystem>

#include "backends/backend_only.h"
#include "platform/device/system_language.h"

namespace platform {

// The desktop's folders for this user, as the XDG base directory variables and the user's
// folder names (~/.config/user-dirs.dirs) give them, each with its usual fallback under $HOME.
struct UserFolders {
  std::filesystem::path data;      // $XDG_DATA_HOME, else ~/.local/share
  std::filesystem::path cache;     // $XDG_CACHE_HOME, else ~/.cache
  std::filesystem::path pictures;  // XDG_PICTURES_DIR, else ~/Pictures
  std::filesystem::path videos;    // XDG_VIDEOS_DIR, else ~/Videos

  // A variable set in the environment wins over the same name in user-dirs.dirs; relative
  // values are ignored, as the base directory rules say.
  static UserFolders Read(const EnvironmentLookup& environment = ProcessEnvironment);
};

}  // namespace platform
