#pragma once

namespace engine {
class TypeRegistry;
}

// The module gallery and its cards, and the news panel, its mirror view and its own loader.
void RegisterModuleDisplayTypes(engine::TypeRegistry& registry);
