/*
 * Keeps one program-wide table of layer names, filled with the defaults on first use, and converts
 * between names, layer numbers and bit masks. Lookups by name scan the table upwards from layer 0,
 * so the lowest layer wins when two share a name. Access by number goes through a range check that
 * logs bad layers before the table is touched.
 */
#include "engine/physics/layer_mask.h"

#include <array>

#include "platform/log.h"

namespace engine {
namespace {

using LayerNames = std::array<std::string, LayerMask::kLayerCount>;

LayerNames DefaultNames() {
  LayerNames names;
  names[0] = "Default";
  names[1] = "TransparentFX";
  names[2] = "Ignore Raycast";
  names[4] = "Water";
  names[5] = "UI";
  // The project's own layers: 3D buttons of content (they catch their rays alone).
  names[8] = "ContentDownloadButton";
  return names;
}

LayerNames& Names() {
  static LayerNames names = DefaultNames();
  return names;
}

bool InRange(int layer, const char* operation) {
  if (layer >= 0 && layer < LayerMask::kLayerCount) return true;
  platform::Log::Error(std::string("LayerMask.") + operation + ": layer " + std::to_string(layer) +
                       " is outside 0..31");
  return false;
}

template <class Names>
int MaskOf(const Names& names) {
  int mask = 0;
  for (const auto& name : names) {
    const int layer = LayerMask::NameToLayer(name);
    if (layer < 0) {
      platform::Log::Warning("LayerMask.GetMask: no layer is named '" + std::string(name) + "'");
      continue;
    }
    // Shifting an unsigned 1 keeps layer 31 clear of signed overflow. With the default names,
    // "Water" and "UI" give 16 | 32 = 48.
    mask |= static_cast<int>(1u << layer);
  }
  return mask;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them,
  // layer 3 in the default table.
  if (name.empty()) return -1;
  const LayerNames& names = Names();
  for (int layer = 0; layer < kLayerCount; ++layer)
    if (names[layer] == name) return layer;
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  return InRange(layer, "LayerToName") ? Names()[layer] : std::string();
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) { return MaskOf(names); }
int LayerMask::GetMask(const std::vector<std::string>& names) { return MaskOf(names); }

void LayerMask::SetLayerName(int layer, std::string name) {
  if (InRange(layer, "SetLayerName")) Names()[layer] = std::move(name);
}

void LayerMask::ResetLayerNames() { Names() = DefaultNames(); }

}  // namespace engine
