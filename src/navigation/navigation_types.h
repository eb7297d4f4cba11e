#pragma once

namespace engine {
class TypeRegistry;
}

// Back navigation, scene changes, the AR screen's state overlays and the frame-rate cap.
void RegisterNavigationTypes(engine::TypeRegistry& registry);
