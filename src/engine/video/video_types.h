#pragma once

namespace engine {

class TypeRegistry;

// VideoPlayer with its settings, its enumerations and its Prepare, Play, Pause and Stop
// operations. The clip and the textures are shared assets, which the registry has no kind for.
void RegisterVideoTypes(TypeRegistry& registry);

}  // namespace engine
