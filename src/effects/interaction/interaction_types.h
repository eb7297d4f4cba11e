#pragma once

namespace engine {
class TypeRegistry;
}

// The interaction control components.
void RegisterInteractionTypes(engine::TypeRegistry& registry);
