#pragma once

namespace engine {
class TypeRegistry;
}

// Registers the guide's components, their fields and operations, the overview record and the
// enumerations, so that scene files, copies and tools can name them.
void RegisterGuideTypes(engine::TypeRegistry& registry);
