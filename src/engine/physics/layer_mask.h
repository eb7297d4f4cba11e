#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A set of the 32 object layers as a bit mask (bit n = layer n), and the names of the layers.
// The names are one table for the whole program; the defaults are 0 "Default",
// 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water" and 5 "UI", the other layers are unnamed.
struct LayerMask {
  static constexpr int kLayerCount = 32;

  int value = 0;

  constexpr LayerMask() = default;
  constexpr LayerMask(int mask) : value(mask) {}
  constexpr operator int() const { return value; }

  // -1 when no layer has the name.
  static int NameToLayer(std::string_view name);
  // Empty for an unnamed layer; out-of-range layers are logged.
  static std::string LayerToName(int layer);
  // The mask of the named layers; names no layer has are logged and left out.
  static int GetMask(std::initializer_list<std::string_view> names);
  static int GetMask(const std::vector<std::string>& names);

  // An empty name leaves the layer unnamed; out-of-range layers are logged.
  static void SetLayerName(int layer, std::string name);
  static void ResetLayerNames();
};

}  // namespace engine
