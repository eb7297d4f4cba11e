#pragma once

#include <cmath>

// Scalar helpers shared by the vector, rotation and colour types.
namespace engine {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
// Distance below which two vectors count as equal and a vector counts as zero.
inline constexpr float kEpsilon = 1e-5f;

constexpr float Clamp(float value, float lo, float hi) {
  return value < lo ? lo : (value > hi ? hi : value);
}
constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
constexpr float Lerp(float a, float b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
// Where `value` lies between a and b, clamped to [0, 1]; 0 when a == b.
constexpr float InverseLerp(float a, float b, float value) {
  return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
}

// Steps from current towards target by at most maxDelta without overshooting.
float MoveTowards(float current, float target, float maxDelta);

// True when a and b differ by less than a millionth of their size (or are both near zero).
bool Approximately(float a, float b);

// Wraps t into [0, length); 0 for a non-positive length or a non-finite t.
float Repeat(float t, float length);

// Shortest signed difference target - current between two angles in degrees, in (-180, 180].
float DeltaAngle(float current, float target);

// MoveTowards for angles in degrees: takes the short way round and lands exactly on target.
float MoveTowardsAngle(float current, float target, float maxDelta);

// Interpolates from -> to with an ease-in/ease-out curve; t clamped to [0, 1].
float SmoothStep(float from, float to, float t);

// 2D gradient noise in [0, 1]; the same input always gives the same value. Non-finite input gives
// 0.5.
float PerlinNoise(float x, float y);

// 3D improved Perlin noise (the reference permutation and gradients), roughly in [-1, 1], 0 at
// integer lattice points; deterministic.
// Non-finite input gives 0.
float PerlinNoise3(float x, float y, float z);

}  // namespace engine
