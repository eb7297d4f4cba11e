#pragma once

#include "engine/core/component.h"

// Marks the object a sound visualizer would take the microphone from; it does nothing itself.
class SoundVisualizerMicrophoneSource : public engine::Component {
 public:
  SoundVisualizerMicrophoneSource() : Component(false) {}
};
