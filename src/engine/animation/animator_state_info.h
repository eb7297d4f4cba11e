#pragma once

#include <string>
#include <string_view>

namespace engine {

// The state an animator is playing on a layer.
struct AnimatorStateInfo {
  std::string name;
  // Played time over the state's length: past 1 on a looping state's later rounds, and at least 1
  // once a state that does not loop has played out.
  float normalizedTime = 0.f;
  float length = 0.f;
  bool loop = false;
  float speed = 1.f;

  // The state's name, alone or with the layer's name in front ("Base Layer.FadeOut").
  bool IsName(std::string_view stateName) const {
    if (name.empty()) return false;
    constexpr std::string_view kLayer = "Base Layer.";
    if (stateName.starts_with(kLayer)) stateName.remove_prefix(kLayer.size());
    return stateName == name;
  }
};

}  // namespace engine
