#include "engine/math/random.h"

#include <cmath>
#include <limits>
#include <random>

namespace engine {
namespace {

std::mt19937& Generator() {
  static std::mt19937 generator(std::random_device{}());
  return generator;
}

}  // namespace

void Random::InitState(std::uint32_t seed) { Generator().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(Generator());
}

float Random::Range(float min, float max) {
  if (max <= min) return min;
  // The closed range: the distribution's open upper end nudged past max.
  const float value = std::uniform_real_distribution<float>(
      min, std::nextafter(max, std::numeric_limits<float>::max()))(Generator());
  return value > max ? max : value;
}

Vector3 Random::insideUnitSphere() {
  // Rejection from the enclosing cube keeps the points uniform in the ball.
  for (;;) {
    const Vector3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (p.SqrMagnitude() <= 1.0f) return p;
  }
}

}  // namespace engine
