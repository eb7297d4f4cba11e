#pragma once

namespace engine {

class TypeRegistry;

// AudioListener and AudioSource with its settings and its Play, Pause, UnPause and Stop
// operations. The clip is a shared asset, which the registry has no kind for yet.
void RegisterAudioTypes(TypeRegistry& registry);

}  // namespace engine
