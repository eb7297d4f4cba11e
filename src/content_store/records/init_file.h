#pragma once

#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/json/json_field.h"

namespace Orvanta::SceneManagement {

// The start-up document "InitFile.json" of the content server.
struct InitFile {
  // Lowest application version that may use the content (compared with VersionStringToFloat).
  std::string minVersion;
  // Path of the news document under the server root; empty means no news.
  std::string pathToNewsFile;
  // Keys of the datasets that become trackable targets and show as loaded modules.
  std::vector<std::string> pathsToLoadedDatasets;
  // Names of all datasets; each one's description is fetched at start-up.
  std::vector<std::string> pathsToAllDatasets;

  static constexpr std::string_view kTypeName = "InitFile";
  static constexpr auto kJsonFields = std::make_tuple(
      platform::JsonField("minVersion", &InitFile::minVersion),
      platform::JsonField("pathToNewsFile", &InitFile::pathToNewsFile),
      platform::JsonField("pathsToLoadedDatasets", &InitFile::pathsToLoadedDatasets),
      platform::JsonField("pathsToAllDatasets", &InitFile::pathsToAllDatasets));
};

}  // namespace Orvanta::SceneManagement
