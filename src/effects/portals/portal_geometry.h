#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"

namespace effects {

// The tag of the small trigger collider that travels with the AR camera.
inline constexpr std::string_view kPortalSwitcherTag = "PortalSwitcher";
// Material properties the portals switch.
inline constexpr std::string_view kStencilComp = "_StencilComp";
inline constexpr std::string_view kCullMode = "_CullMode";

// "_StencilComp" values: the hidden world drawn never, where the doorway marked, where it did
// not, everywhere.
enum StencilComp : int {
  kStencilNever = 1,
  kStencilEqual = 3,
  kStencilNotEqual = 6,
  kStencilAlways = 8
};
// "_CullMode" values of a 360 doorway: both faces (seen from inside too), back faces culled.
enum CullMode : int { kCullOff = 0, kCullBack = 2 };

bool IsPortalSwitcher(const engine::Collider& collider);

// A world point in `object`'s local space, measured along its local y (or z): positive on the
// side from which the portal is approached.
float LocalOffset(const engine::GameObject& object, const engine::Vector3& world, bool alongZ);

// The shared materials of the hidden world: the first material of every renderer under `content`
// (`everyRenderer`), or every material of `content`'s own renderer.
std::vector<std::shared_ptr<engine::Material>> HiddenWorldMaterials(
    const engine::GameObject* content, bool everyRenderer);

void SetEvery(const std::vector<std::shared_ptr<engine::Material>>& materials,
              std::string_view property, int value);

// Activates `on` and deactivates `off` (either may be missing).
void SwapActive(engine::GameObject* off, engine::GameObject* on);

}  // namespace effects
