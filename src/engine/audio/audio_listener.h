#pragma once

#include <span>

#include "engine/core/component.h"
#include "engine/events/event.h"

namespace engine {

// Where the scene is heard from (normally on the main camera). The audio system mixes every
// playing source for the first enabled listener each frame and hands the mix to `mixed` (the
// recorder's in-game sound) before it goes to the sound device.
class AudioListener : public Component {
 public:
  AudioListener() : Component(false) {}

  // Interleaved samples of one frame's mix, their channel count and sample rate.
  Event<std::span<const float>, int, int> mixed;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
