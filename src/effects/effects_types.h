#pragma once

namespace engine {
class TypeRegistry;
}

// The scene effects' component types: portals, chroma key, colour palettes, off-axis projection.
void RegisterEffectsTypes(engine::TypeRegistry& registry);
