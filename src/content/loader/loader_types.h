#pragma once

namespace engine {
class TypeRegistry;
}

// The content loader, its playback controls and the video anchor, for scene files and bundle
// templates.
void RegisterLoaderTypes(engine::TypeRegistry& registry);
