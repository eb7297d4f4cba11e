/*
 * Offers ray casts as static functions by forwarding them to the physics world of the current
 * engine. The engine is looked up anew for each query, so nothing is cached between calls.
 */
#include "engine/physics/physics.h"

#include <string>

#include "engine/engine.h"
#include "engine/physics/physics_world.h"
#include "platform/log.h"

namespace engine {
namespace {

// Returns null after logging when there is no engine; `query` only names the caller in that
// message. Callers must test the result.
PhysicsWorld* CurrentWorld(const char* query) {
  Engine* engine = Engine::Current();
  if (!engine) platform::Log::Error(std::string("Physics.") + query + ": no engine is running");
  return engine ? &engine->system<PhysicsWorld>() : nullptr;
}

}  // namespace

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, int layerMask,
                                           QueryTriggerInteraction triggers) {
  PhysicsWorld* world = CurrentWorld("Raycast");
  // Without a world the result is the same as for a miss, so only the log tells them apart.
  return world ? world->Raycast(ray, maxDistance, layerMask, triggers) : std::nullopt;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
  PhysicsWorld* world = CurrentWorld("RaycastAll");
  return world ? world->RaycastAll(ray, maxDistance, layerMask, triggers)
               : std::vector<RaycastHit>{};
}

}  // namespace engine
