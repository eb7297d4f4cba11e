#pragma once

#include "engine/core/component.h"

// Caps the application's frame rate.
class SetTargetFramerate : public engine::Component {
 public:
  SetTargetFramerate() : Component(false) {}

  // Configured in the scene.
  int m_TargetFrameRate = 60;

  int targetFrameRate() const { return m_TargetFrameRate; }
  // Stores the value and applies it at once.
  void SetTargetFrameRateValue(int value) {
    m_TargetFrameRate = value;
    SetFrameRate();
  }
  void SetFrameRate();

 protected:
  void Start() override { SetFrameRate(); }
};
