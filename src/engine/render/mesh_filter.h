#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/render/mesh.h"
#include "engine/render/own_copy.h"

namespace engine {

// Holds the mesh a MeshRenderer on the same object draws.
class MeshFilter : public Component {
 public:
  MeshFilter() : Component(false) {}

  // May be shared with other objects.
  std::shared_ptr<Mesh> sharedMesh;

  // This object's own copy of the shared mesh, made on first access (a new empty mesh when
  // there is none), so deformers change this object only.
  std::shared_ptr<Mesh> mesh();

 private:
  OwnCopy<Mesh> copy_;
};

}  // namespace engine
