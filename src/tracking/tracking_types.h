#pragma once

namespace engine {
class TypeRegistry;
}

// Image targets, their listeners, the camera session and the target manager.
void RegisterTrackingTypes(engine::TypeRegistry& registry);
