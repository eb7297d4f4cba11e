#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace platform {

// Device objects are named by small handles; 0 is "none" (for render targets: the screen).
using TextureHandle = std::uint32_t;
using MeshHandle = std::uint32_t;
using ShaderHandle = std::uint32_t;
using RenderTargetHandle = std::uint32_t;
using ReadbackHandle = std::uint32_t;

enum class TextureAddressing { Repeat, Clamp };

// One vertex as every built-in shader reads it.
struct Vertex {
  std::array<float, 3> position{};
  std::array<float, 3> normal{};
  std::array<float, 2> uv{};
  std::array<float, 4> color{1.f, 1.f, 1.f, 1.f};
};

struct MeshData {
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;  // triangles
};

// A pixel rectangle of a target, from its lower left corner.
struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

struct ClearRequest {
  bool color = false;
  std::array<float, 4> colorValue{0.f, 0.f, 0.f, 1.f};
  // Clears the stencil to 0 as well.
  bool depth = false;
};

enum class BlendMode { Opaque, Alpha };
// Front faces wind clockwise as seen on the target (the engine's mesh convention).
enum class FaceCulling { None, Front, Back };

// Stencil comparisons, numbered as materials name them ("_StencilComp"): the draw passes where
// `reference` compares so with the stored value.
enum class StencilCompare {
  Disabled = 0,
  Never = 1,
  Less = 2,
  Equal = 3,
  LessEqual = 4,
  Greater = 5,
  NotEqual = 6,
  GreaterEqual = 7,
  Always = 8
};

// What a draw does with the target's 8-bit stencil: test against `reference`, and (`write`)
// store `reference` wherever it passes.
struct StencilState {
  StencilCompare compare = StencilCompare::Disabled;
  int reference = 0;
  bool write = false;
};

struct TextureBinding {
  TextureHandle texture = 0;
};
using Matrix = std::array<float, 16>;  // column-major
using UniformValue = std::variant<float, int, std::array<float, 4>, Matrix, TextureBinding>;

// A value for the shader's uniform of the same name; names the shader does not declare are
// ignored, so a material may carry more properties than its shader reads.
struct Uniform {
  std::string name;
  UniformValue value;
};

struct DrawCall {
  ShaderHandle shader = 0;
  MeshHandle mesh = 0;
  // Index range of the mesh; a count of 0 draws every index.
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
  std::vector<Uniform> uniforms;
  BlendMode blend = BlendMode::Opaque;
  bool depthTest = true;
  bool depthWrite = true;
  FaceCulling culling = FaceCulling::None;
  StencilState stencil;
  // False leaves the target's colour untouched (a draw that only marks the stencil).
  bool colorWrite = true;
};

// The result of compiling a shader: a handle, or (handle 0) an error naming the shader with the
// driver's message.
struct ShaderBuild {
  ShaderHandle shader = 0;
  std::string error;
};

}  // namespace platform
