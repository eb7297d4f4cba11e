#include <array>
#include <cstdint>

#include "engine/math/mathf.h"

// Gradient noise over a lattice whose corner gradients come from one shuffled permutation of
// 0..255. The permutation is built at compile time from a fixed seed so every build and every
// platform produces the same noise field.
namespace engine {
namespace {

constexpr std::uint32_t kNoiseSeed = 0x9E3779B9u;

constexpr std::array<std::uint8_t, 256> MakePermutation(std::uint32_t seed) {
  std::array<std::uint8_t, 256> table{};
  for (int i = 0; i < 256; ++i) table[i] = static_cast<std::uint8_t>(i);
  std::uint32_t state = seed;
  for (int i = 255; i > 0; --i) {
    // xorshift32: tiny and the same everywhere, unlike the standard library distributions.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    const int j = static_cast<int>(state % static_cast<std::uint32_t>(i + 1));
    const std::uint8_t swap = table[i];
    table[i] = table[j];
    table[j] = swap;
  }
  return table;
}

constexpr std::array<std::uint8_t, 256> kPermutation = MakePermutation(kNoiseSeed);

int Hash(int cell) { return kPermutation[static_cast<std::size_t>(cell & 255)]; }

float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

struct LatticeCoordinate {
  int cell;        // lattice cell modulo 256, in (-256, 256)
  float fraction;  // position inside the cell, [0, 1)
};

// Reduces the cell modulo 256 before converting, since converting a huge value to int is
// undefined. A negative remainder is fine: Hash masks with & 255.
LatticeCoordinate Split(float value) {
  const double floor = std::floor(static_cast<double>(value));
  return {static_cast<int>(std::fmod(floor, 256.0)),
          static_cast<float>(static_cast<double>(value) - floor)};
}

float Gradient2(int hash, float x, float y) {
  switch (hash & 7) {
    case 0:
      return x + y;
    case 1:
      return -x + y;
    case 2:
      return x - y;
    case 3:
      return -x - y;
    case 4:
      return x;
    case 5:
      return -x;
    case 6:
      return y;
    default:
      return -y;
  }
}

// The twelve cube-edge directions (four repeated), chosen from the low hash bits.
float Gradient3(int hash, float x, float y, float z) {
  const int h = hash & 15;
  const float u = h < 8 ? x : y;
  const float v = h < 4 ? y : (h == 12 || h == 14 ? x : z);
  return ((h & 1) == 0 ? u : -u) + ((h & 2) == 0 ? v : -v);
}

}  // namespace

float PerlinNoise(float x, float y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
  const auto [xi, xf] = Split(x);
  const auto [yi, yf] = Split(y);
  const float u = Fade(xf);
  const float v = Fade(yf);
  const int a = Hash(xi) + yi;
  const int b = Hash(xi + 1) + yi;
  const float bottom =
      LerpUnclamped(Gradient2(Hash(a), xf, yf), Gradient2(Hash(b), xf - 1.0f, yf), u);
  const float top = LerpUnclamped(Gradient2(Hash(a + 1), xf, yf - 1.0f),
                                  Gradient2(Hash(b + 1), xf - 1.0f, yf - 1.0f), u);
  // With these gradients the raw value stays within [-1, 1].
  return Clamp01(0.5f * (LerpUnclamped(bottom, top, v) + 1.0f));
}

float PerlinNoise3(float x, float y, float z) {
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return 0.0f;
  const auto [xi, xf] = Split(x);
  const auto [yi, yf] = Split(y);
  const auto [zi, zf] = Split(z);
  const float u = Fade(xf);
  const float v = Fade(yf);
  const float w = Fade(zf);
  const int a = Hash(xi) + yi;
  const int aa = Hash(a) + zi;
  const int ab = Hash(a + 1) + zi;
  const int b = Hash(xi + 1) + yi;
  const int ba = Hash(b) + zi;
  const int bb = Hash(b + 1) + zi;
  const float x0 = xf - 1.0f;
  const float y0 = yf - 1.0f;
  const float z0 = zf - 1.0f;
  const float lowerZ = LerpUnclamped(
      LerpUnclamped(Gradient3(Hash(aa), xf, yf, zf), Gradient3(Hash(ba), x0, yf, zf), u),
      LerpUnclamped(Gradient3(Hash(ab), xf, y0, zf), Gradient3(Hash(bb), x0, y0, zf), u), v);
  const float upperZ = LerpUnclamped(
      LerpUnclamped(Gradient3(Hash(aa + 1), xf, yf, z0), Gradient3(Hash(ba + 1), x0, yf, z0), u),
      LerpUnclamped(Gradient3(Hash(ab + 1), xf, y0, z0), Gradient3(Hash(bb + 1), x0, y0, z0), u),
      v);
  return LerpUnclamped(lowerZ, upperZ, w);
}

}  // namespace engine
