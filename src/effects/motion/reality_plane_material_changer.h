#pragma once

#include <memory>

#include "engine/core/component.h"

namespace engine {
class Material;
class MeshRenderer;
class Texture;
}  // namespace engine

// Switches the material of the plane that shows the camera feed while keeping the feed on it:
// every material it puts on the plane gets the feed's texture as its main texture.
class RealityPlaneMaterialChanger : public engine::Component {
 public:
  RealityPlaneMaterialChanger() : Component(false) {}

  std::shared_ptr<engine::Material> originalMaterial;

  void ChangeMaterial(std::shared_ptr<engine::Material> mat);
  void ResetOriginalMaterial();
  bool IsOriginalMaterial() const;
  std::shared_ptr<engine::Material> CurrentMaterial() const;
  std::shared_ptr<engine::Texture> RealityTexture();

 protected:
  void Awake() override;

 private:
  engine::MeshRenderer* meshRenderer = nullptr;
  std::shared_ptr<engine::Texture> feedTex;
};
