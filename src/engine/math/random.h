#pragma once

#include <cstdint>

#include "engine/math/vector3.h"

namespace engine {

// The class-wide random numbers content effects draw from (one generator for the process, on the
// main thread). InitState makes a sequence repeatable, for tests.
class Random {
 public:
  static void InitState(std::uint32_t seed);
  // A whole number from minInclusive to maxExclusive - 1; minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // A number from min to max, both ends possible.
  static float Range(float min, float max);
  // A point inside (or on) the sphere of radius 1.
  static Vector3 insideUnitSphere();
};

}  // namespace engine
