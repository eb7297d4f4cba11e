#pragma once

#include "engine/core/component.h"

namespace engine {

// Where the scene is heard from (normally on the main camera); the point a mixer or a recorder
// taps the scene's sound at.
class AudioListener : public Component {
 public:
  AudioListener() : Component(false) {}
};

}  // namespace engine
