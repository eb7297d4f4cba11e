#pragma once

namespace engine {
class TypeRegistry;
}

// The orientation listener, manager, elements and layout freezer, and the anchor presets.
void RegisterOrientationTypes(engine::TypeRegistry& registry);
