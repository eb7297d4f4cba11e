#pragma once

#include <memory>

#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace engine {

// Draws a mesh deformed by bones; the bones are not modelled yet, so it draws `sharedMesh` as is.
class SkinnedMeshRenderer : public Renderer {
 public:
  std::shared_ptr<Mesh> sharedMesh;

 protected:
  std::optional<Bounds> localBounds() const override {
    if (!sharedMesh) return std::nullopt;
    return sharedMesh->bounds();
  }
};

}  // namespace engine
