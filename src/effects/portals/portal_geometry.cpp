/*
 * Shared helpers for the portal components: they recognise the camera's collider, measure its side
 * of a doorway, and gather the hidden world's materials so that one integer property can be set on
 * them together.
 */
#include "effects/portals/portal_geometry.h"

#include "engine/core/transform.h"
#include "engine/render/renderer.h"

namespace effects {

bool IsPortalSwitcher(const engine::Collider& collider) {
  return collider.gameObject().CompareTag(kPortalSwitcherTag);
}

float LocalOffset(const engine::GameObject& object, const engine::Vector3& world, bool alongZ) {
  const engine::Vector3 local = object.transform().InverseTransformPoint(world);
  return alongZ ? local.z : local.y;
}

std::vector<std::shared_ptr<engine::Material>> HiddenWorldMaterials(
    const engine::GameObject* content, bool everyRenderer) {
  std::vector<std::shared_ptr<engine::Material>> materials;
  if (!content) return materials;
  if (everyRenderer) {
    for (engine::Renderer* renderer : content->GetComponentsInChildren<engine::Renderer>(true))
      if (auto first = renderer->sharedMaterial()) materials.push_back(std::move(first));
  } else if (const auto* renderer = content->GetComponent<engine::Renderer>()) {
    // Null materials are left out in both branches, because SetEvery dereferences its entries
    // unchecked. A material used by several renderers can appear more than once, which merely sets
    // the same value again.
    for (const auto& material : renderer->sharedMaterials())
      if (material) materials.push_back(material);
  }
  return materials;
}

void SetEvery(const std::vector<std::shared_ptr<engine::Material>>& materials,
              std::string_view property, int value) {
  for (const auto& material : materials) material->SetInt(property, value);
}

// Switching off comes first, so if both arguments are the same object it ends up active.
void SwapActive(engine::GameObject* off, engine::GameObject* on) {
  if (off) off->SetActive(false);
  if (on) on->SetActive(true);
}

}  // namespace effects
