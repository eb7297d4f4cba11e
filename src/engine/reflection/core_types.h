#pragma once

namespace engine {

class TypeRegistry;

// GameObject (name, tag, layer, active; operation SetActive), Component (enabled) and Transform
// (local position, rotation and scale). TypeRegistry::Instance() registers them on first use.
void RegisterCoreTypes(TypeRegistry& registry);

}  // namespace engine
