#pragma once

#include <limits>
#include <optional>
#include <vector>

#include "engine/math/ray.h"
#include "engine/physics/raycast_hit.h"

namespace engine {

// Whether a query sees trigger colliders: as the world's `queriesHitTriggers` says, never, or
// always.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// Queries against the PhysicsWorld of the current engine. They see only enabled colliders on
// active objects whose layer is in `layerMask`; a ray that starts inside a collider does not
// hit it. Without a current engine they are logged and find nothing.
class Physics {
 public:
  static constexpr int kIgnoreRaycastLayer = 1 << 2;
  static constexpr int kDefaultRaycastLayers = ~kIgnoreRaycastLayer;
  static constexpr int kAllLayers = ~0;
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  // The nearest hit within maxDistance.
  static std::optional<RaycastHit> Raycast(
      const Ray& ray, float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Every hit within maxDistance, nearest first.
  static std::vector<RaycastHit> RaycastAll(
      const Ray& ray, float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
};

}  // namespace engine
