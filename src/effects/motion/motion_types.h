#pragma once

namespace engine {
class TypeRegistry;
}

// The scene motion and mesh effect components.
void RegisterMotionTypes(engine::TypeRegistry& registry);
