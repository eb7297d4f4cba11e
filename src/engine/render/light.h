#pragma once

#include "engine/core/component.h"
#include "engine/math/color.h"

namespace engine {

enum class LightType { Spot, Directional, Point, Area };

// A light source; switched on and off through `enabled`. `range` applies to point and spot
// lights, `spotAngle` (degrees, the full cone) to spot lights.
class Light : public Component {
 public:
  Light() : Component(false) {}

  LightType type = LightType::Point;
  Color color = Color::white();
  float intensity = 1.0f;
  float range = 10.0f;
  float spotAngle = 30.0f;
};

}  // namespace engine
