#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/bounds.h"
#include "engine/render/material.h"
#include "engine/render/own_copy.h"

namespace engine {

// What draws an object: its materials and the world-space box it covers. Switched on and off
// through `enabled`.
//
// The shared materials may be used by many renderers; `material()` / `materials()` give this
// renderer its own copies instead (made on first access, then kept), so that changing them
// changes this renderer only.
class Renderer : public Component {
 public:
  // The first material, or null.
  std::shared_ptr<Material> sharedMaterial() const;
  // Replaces the first material.
  void SetSharedMaterial(std::shared_ptr<Material> material);
  const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);

  // This renderer's own copy of the first material; null when it has none.
  std::shared_ptr<Material> material();
  std::vector<std::shared_ptr<Material>> materials();

  // The drawn geometry's box in world space; an empty box at the object's position when there
  // is no geometry.
  Bounds bounds() const;

 protected:
  Renderer() : Component(false) {}
  // The drawn geometry's box in the object's own space.
  virtual std::optional<Bounds> localBounds() const = 0;

 private:
  std::vector<std::shared_ptr<Material>> materials_;
  std::vector<OwnCopy<Material>> copies_;  // one per material slot
};

}  // namespace engine
