/*
 * Swaps a renderer's shared material and carries one texture over to each new material. Awake
 * finds the renderer first; without one, ChangeMaterial does nothing.
 */
#include "effects/motion/reality_plane_material_changer.h"

#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "platform/log.h"

void RealityPlaneMaterialChanger::Awake() {
  meshRenderer = GetComponent<engine::MeshRenderer>();
  if (!meshRenderer) {
    platform::Log::Error("RealityPlaneMaterialChanger on " + name() + ": no mesh renderer");
    return;
  }
  // A preset material is applied at once; otherwise the renderer's own becomes the one to return
  // to.
  if (originalMaterial)
    ChangeMaterial(originalMaterial);
  else
    originalMaterial = meshRenderer->sharedMaterial();
}

void RealityPlaneMaterialChanger::ChangeMaterial(std::shared_ptr<engine::Material> mat) {
  if (!meshRenderer || !mat) return;
  // The texture must be fetched before the swap, as it is read from the material still showing.
  RealityTexture();
  meshRenderer->SetSharedMaterial(mat);
  mat->SetMainTexture(feedTex);
}

void RealityPlaneMaterialChanger::ResetOriginalMaterial() { ChangeMaterial(originalMaterial); }

bool RealityPlaneMaterialChanger::IsOriginalMaterial() const {
  return CurrentMaterial() == originalMaterial;
}

std::shared_ptr<engine::Material> RealityPlaneMaterialChanger::CurrentMaterial() const {
  return meshRenderer ? meshRenderer->sharedMaterial() : nullptr;
}

std::shared_ptr<engine::Texture> RealityPlaneMaterialChanger::RealityTexture() {
  // Once found, the texture is kept; until then each call looks again.
  if (!feedTex) {
    if (const auto current = CurrentMaterial()) feedTex = current->mainTexture();
  }
  return feedTex;
}
