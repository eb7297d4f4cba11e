#pragma once

namespace engine {
class TypeRegistry;
}

// Registers the capture components, their fields and operations, so that scene files name them.
void RegisterCaptureTypes(engine::TypeRegistry& registry);
