#pragma once

namespace engine {

class TypeRegistry;

// Animator with its settings and operations. Its controller is the field "controller": the
// controller's JSON form as a text (see AnimatorController).
void RegisterAnimationTypes(TypeRegistry& registry);

}  // namespace engine
