#include <array>
#include <cstdint>

#include "engine/math/mathf.h"

// Gradient noise over a lattice whose corner gradients come from a permutation of 0..255. The 2D
// field's permutation is built at compile time from a fixed seed; the 3D field is improved
// Perlin noise exactly, with its published permutation and gradients, so a 3D sample equals the
// reference function's value at the same point. Both are the same on every build and platform.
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

constexpr std::array<std::uint8_t, 256> kReferencePermutation{
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103,
    30,  69,  142, 8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,
    197, 62,  94,  252, 219, 203, 117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174,
    20,  125, 136, 171, 168, 68,  175, 74,  165, 71,  134, 139, 48,  27,  166, 77,  146, 158, 231,
    83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,  55,  46,  245, 40,  244, 102, 143,
    54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,  18,  169, 200, 196,
    135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250, 124,
    123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,
    182, 189, 28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101,
    155, 167, 43,  172, 9,   129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185,
    112, 104, 218, 246, 97,  228, 251, 34,  242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,
    51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,  181, 199, 106, 157, 184, 84,  204, 176,
    115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114, 67,  29,  24,  72,  243,
    141, 128, 195, 78,  66,  215, 61,  156, 180,
};

int Hash(int cell) { return kPermutation[static_cast<std::size_t>(cell & 255)]; }
int ReferenceHash(int cell) { return kReferencePermutation[static_cast<std::size_t>(cell & 255)]; }

float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

struct LatticeCoordinate {
  int cell;        // lattice cell modulo 256, in (-256, 256)
  float fraction;  // position inside the cell, [0, 1)
};

// Reduces the cell modulo 256 before converting, since converting a huge value to int is
// undefined. A negative remainder is fine: Hash masks with & 255.
LatticeCoordinate Split(float value) {
  // Below 2^24 every float's floor is a whole number an int holds exactly: the common case,
  // without the remainder's cost.
  if (std::fabs(value) < 16777216.0f) {
    // Truncation rounds towards zero; one less for negative non-whole values. (Plain code, where
    // std::floor is a library call on the baseline instruction set.)
    int whole = static_cast<int>(value);
    if (value < static_cast<float>(whole)) --whole;
    return {whole & 255, value - static_cast<float>(whole)};
  }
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
  const int a = ReferenceHash(xi) + yi;
  const int aa = ReferenceHash(a) + zi;
  const int ab = ReferenceHash(a + 1) + zi;
  const int b = ReferenceHash(xi + 1) + yi;
  const int ba = ReferenceHash(b) + zi;
  const int bb = ReferenceHash(b + 1) + zi;
  const float x0 = xf - 1.0f;
  const float y0 = yf - 1.0f;
  const float z0 = zf - 1.0f;
  const float lowerZ = LerpUnclamped(LerpUnclamped(Gradient3(ReferenceHash(aa), xf, yf, zf),
                                                   Gradient3(ReferenceHash(ba), x0, yf, zf), u),
                                     LerpUnclamped(Gradient3(ReferenceHash(ab), xf, y0, zf),
                                                   Gradient3(ReferenceHash(bb), x0, y0, zf), u),
                                     v);
  const float upperZ = LerpUnclamped(LerpUnclamped(Gradient3(ReferenceHash(aa + 1), xf, yf, z0),
                                                   Gradient3(ReferenceHash(ba + 1), x0, yf, z0), u),
                                     LerpUnclamped(Gradient3(ReferenceHash(ab + 1), xf, y0, z0),
                                                   Gradient3(ReferenceHash(bb + 1), x0, y0, z0), u),
                                     v);
  return LerpUnclamped(lowerZ, upperZ, w);
}

}  // namespace engine
