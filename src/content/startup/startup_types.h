#pragma once

namespace engine {
class TypeRegistry;
}

// The start-up components: Initializer and RegistryOverview.
void RegisterStartupTypes(engine::TypeRegistry& registry);
