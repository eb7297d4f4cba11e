#pragma once

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/reflection/object_template.h"

namespace engine {

// A deep copy of `original` and its children: every registered field of the object, its
// transform and its components, and the scene-event wiring. References to objects inside the
// copied tree point into the copy; references outside it stay as they are. The root's name gets
// "(Clone)" appended. The copy is built held and let into the scene once complete, so its
// Awake and OnEnable see every field set.
//
// Without a parent the copy is a root of the active scene with the original's world pose. With
// a parent it keeps the original's local pose, or its world pose when `worldPositionStays`.
// Components of types that are not registered cannot be copied; they are logged and left out.
GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr,
                        bool worldPositionStays = false);
GameObject& Instantiate(const ObjectTemplate& original, Transform* parent = nullptr,
                        bool worldPositionStays = false);

}  // namespace engine
