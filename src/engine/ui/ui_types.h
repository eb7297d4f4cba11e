#pragma once

namespace engine {

class TypeRegistry;

// The interface components with their fields and operations. Fields that hold shared assets
// (an image's sprite, a raw image's texture) are not among them: the registry has no kind for
// assets yet.
void RegisterUiTypes(TypeRegistry& registry);

}  // namespace engine
