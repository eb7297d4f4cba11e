#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace app {

// What `orvanta run` was asked to do.
struct RunOptions {
  std::filesystem::path scenesDir;
  std::filesystem::path assetsDir;
  std::filesystem::path dataDir;
  std::string scene;  // empty: the first scene of the catalogue
  std::optional<long long> frames;
  std::optional<double> seconds;
  std::string untilScene;
  int fps = 60;
  bool offline = false;
  std::string applicationVersion = "1.0";
  std::filesystem::path logJson;
};

}  // namespace app
