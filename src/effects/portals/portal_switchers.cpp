/*
 * Chooses which prepared portal variant is active when the camera's collider leaves the switcher's
 * trigger. The sign of the collider's local offset gives the side, and the portal manager found
 * under a variant tells whether the camera is inside. The 360 switchers also pass the inside or
 * outside state to the incoming variant, while the plain two-sided one only swaps objects. Lists
 * of the wrong size leave the variants untouched.
 */
#include "effects/portals/portal_switchers.h"

#include "effects/portals/portal_geometry.h"
#include "effects/portals/portal_manager.h"
#include "effects/portals/portal_manager_360.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"

namespace {

bool Active(const engine::GameObject* variant) { return variant && variant->activeSelf(); }

bool Inside360(engine::GameObject* variant) {
  const auto* portal = variant ? variant->GetComponentInChildren<PortalManager360>(true) : nullptr;
  return portal && portal->isInside;
}

// Callers activate the variant before calling this. PortalManager360::Awake resets its doorway to
// outside, so an Awake triggered by the activation would otherwise undo an inside state.
void Occlude360(engine::GameObject* variant, bool occlude) {
  if (auto* portal = variant ? variant->GetComponentInChildren<PortalManager360>(true) : nullptr)
    portal->OccludePortal(occlude);
}

// The leaving collider's offset along the switcher's local y.
float OffsetOf(const engine::Component& switcher, const engine::Collider& other) {
  return effects::LocalOffset(switcher.gameObject(), other.transform().position(), false);
}

// Shows the first of two variants, hides the second.
void ShowFirst(const std::vector<engine::Ref<engine::GameObject>>& variants) {
  if (variants.size() != 2) return;
  effects::SwapActive(variants[1].get(), variants[0].get());
}

}  // namespace

void Portal360Switcher::Start() { ShowFirst(portals); }

void Portal360Switcher::OnTriggerExit(engine::Collider& other) {
  const float d = OffsetOf(*this, other);
  // Stored before the tag check, so it reflects the last collider of any kind to leave.
  camPosInPortal = d;
  if (!effects::IsPortalSwitcher(other) || portals.size() != 2) return;
  engine::GameObject* a = portals[0].get();
  engine::GameObject* b = portals[1].get();
  // Passed through from inside: the variant on the new side takes over, still inside.
  if (Active(a) && d > 0 && Inside360(a)) {
    effects::SwapActive(a, b);
    // Marking B as inside also stops the outside checks below from swapping straight back: at d =
    // 0.3, B is now active with d >= 0, and only its inside state rules that branch out.
    Occlude360(b, true);
  } else if (Active(b) && d <= 0 && Inside360(b)) {
    effects::SwapActive(b, a);
    Occlude360(a, true);
  }
  // Walked around from outside: the variant facing the camera takes over, outside.
  if (Active(a) && d < 0 && !Inside360(a)) {
    effects::SwapActive(a, b);
    Occlude360(b, false);
  } else if (Active(b) && d >= 0 && !Inside360(b)) {
    effects::SwapActive(b, a);
    Occlude360(a, false);
  }
}

void DoubleSidedPortalSwitcher::Start() { ShowFirst(portals); }

void DoubleSidedPortalSwitcher::OnTriggerExit(engine::Collider& other) {
  const float d = OffsetOf(*this, other);
  camPosInPortal = d;
  if (!effects::IsPortalSwitcher(other) || portals.size() != 2) return;
  engine::GameObject* a = portals[0].get();
  engine::GameObject* b = portals[1].get();
  auto inside = [](engine::GameObject* variant) {
    const auto* portal = variant ? variant->GetComponentInChildren<PortalManager>(true) : nullptr;
    return portal && portal->isInside;
  };
  // Exactly 0 counts as A's side. From outside, d = -0.2 changes A to B and d = 0 changes B to A;
  // the else keeps it to one swap per exit.
  if (Active(a) && d < 0 && !inside(a)) {
    effects::SwapActive(a, b);
  } else if (Active(b) && d >= 0 && !inside(b)) {
    effects::SwapActive(b, a);
  }
}

void DoubleSidedPortalSwitcher360::Start() {
  if (Portals360.size() != 4) return;
  // Row is i / 2 and column i % 2, so entry 2 lands in [1][0] and entry 3 in [1][1].
  for (int i = 0; i < 4; ++i) portals[i / 2][i % 2] = Portals360[static_cast<std::size_t>(i)];
  for (int i = 1; i < 4; ++i)
    if (auto* variant = portals[i / 2][i % 2].get()) variant->SetActive(false);
  if (auto* first = portals[0][0].get()) first->SetActive(true);
}

void DoubleSidedPortalSwitcher360::OnTriggerExit(engine::Collider& other) {
  const float d = OffsetOf(*this, other);
  camPosInPortal = d;
  if (!effects::IsPortalSwitcher(other) || Portals360.size() != 4) return;
  engine::GameObject* p0 = portals[0][0].get();
  engine::GameObject* p1 = portals[0][1].get();
  engine::GameObject* p2 = portals[1][0].get();
  engine::GameObject* p3 = portals[1][1].get();
  // The direction decides which sign of d makes row 0 give way: at 1 it is a negative offset, at
  // -1 a positive one.
  const int dir = directionOfTravel;
  // Walking around from outside: the other row's variant that faces the camera takes over.
  if ((Active(p0) || Active(p1)) && d * static_cast<float>(dir) < 0 && !Inside360(p0) &&
      !Inside360(p1)) {
    // Both variants of the row had to be outside to get here, since SwapActive leaves a hidden
    // variant's isInside as it was. The swap is diagonal, changing row and column: with direction
    // 1 and d = -0.4, P0 gives way to P3, and a later exit at d = 0.4 brings P0 back.
    if (Active(p0)) {
      effects::SwapActive(p0, p3);
      Occlude360(p3, false);
    } else if (Active(p1)) {
      effects::SwapActive(p1, p2);
      Occlude360(p2, false);
    }
  } else if ((Active(p2) || Active(p3)) && d * static_cast<float>(dir) >= 0 && !Inside360(p2) &&
             !Inside360(p3)) {
    if (Active(p2)) {
      effects::SwapActive(p2, p1);
      Occlude360(p1, false);
    } else if (Active(p3)) {
      effects::SwapActive(p3, p0);
      Occlude360(p0, false);
    }
  }
  // Passing through from inside: the row's other variant takes over, still inside.
  if ((Active(p0) || Active(p2)) && d > 0 && (Inside360(p0) || Inside360(p2))) {
    const int row = Inside360(p0) ? 0 : 1;
    // Passing through reverses how later walks around are read. From P0 inside with d = 0.3, the
    // direction goes from 1 to -1 and P1 takes over; once outside, P1 gives way to P2 at a
    // positive d.
    directionOfTravel = -directionOfTravel;
    effects::SwapActive(portals[row][0].get(), portals[row][1].get());
    Occlude360(portals[row][1].get(), true);
  } else if ((Active(p1) || Active(p3)) && d <= 0 && (Inside360(p1) || Inside360(p3))) {
    const int row = Inside360(p1) ? 0 : 1;
    directionOfTravel = -directionOfTravel;
    effects::SwapActive(portals[row][1].get(), portals[row][0].get());
    Occlude360(portals[row][0].get(), true);
  }
}
