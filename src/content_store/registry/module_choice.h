#pragma once

#include <optional>
#include <string>
#include <utility>

namespace Orvanta::SceneManagement {

// The module a gallery card's play button opens AR on. The AR scene takes it once as it starts;
// without one (the home screen's scan button) it opens every loaded module.
class ModuleChoice {
 public:
  static void Choose(std::string datasetKey) { chosen_ = std::move(datasetKey); }
  static std::optional<std::string> Take() { return std::exchange(chosen_, std::nullopt); }

 private:
  static inline std::optional<std::string> chosen_;
};

}  // namespace Orvanta::SceneManagement
