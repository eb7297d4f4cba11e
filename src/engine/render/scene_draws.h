#pragma once

#include <string_view>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/matrix4x4.h"
#include "engine/render/gpu_resources.h"

namespace engine {

class Camera;
class Engine;
class GameObject;
class Material;

// Whether the object's layer is in the camera's culling mask.
bool Sees(const Camera& camera, const GameObject& object);

// Every property of the material (but `except`) as the uniform of its name.
void AddMaterialUniforms(std::vector<platform::Uniform>& uniforms, const Material& material,
                         GpuResources& resources, std::string_view except = {});

// The lights of a frame as the lit shader takes them.
std::vector<platform::Uniform> LightUniforms(const Engine& engine);

// The draws a camera makes of the scene's renderers on the layers it sees: opaque ones by render
// queue, nearest first; then the transparent ones (a transparent shader or a queue above 2500)
// by queue, farthest first. Each material slot of a mesh renderer is one draw.
class SceneDraws {
 public:
  SceneDraws(GpuResources& resources, const std::vector<platform::Uniform>& lights)
      : resources_(resources), lights_(lights) {}

  std::vector<platform::DrawCall> For(const Camera& camera);

 private:
  struct Item {
    int queue = 0;
    float depth = 0.f;  // in front of the camera
    platform::DrawCall call;
  };
  void AddMeshRenderers(const Camera& camera, const Matrix4x4& viewProjection,
                        std::vector<Item>& items);
  void AddSpriteRenderers(const Camera& camera, const Matrix4x4& viewProjection,
                          std::vector<Item>& items);

  GpuResources& resources_;
  const std::vector<platform::Uniform>& lights_;
};

// Both are column-major.
platform::Matrix DeviceMatrix(const Matrix4x4& matrix);
platform::Uniform ColorUniform(const char* name, const Color& color);

}  // namespace engine
