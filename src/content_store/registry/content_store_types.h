#pragma once

namespace engine {
class TypeRegistry;
}

// Registers the content store's components and their operations, so that scene files, copies
// and scene events can name them.
void RegisterContentStoreTypes(engine::TypeRegistry& registry);
