/*
 * Turns the active renderers a camera sees into a sorted list of draw calls, and the scene's
 * lights into uniforms. The light list does not depend on a camera, so one list can serve several;
 * SceneDraws keeps only a reference to it, so it must outlive that object. For gathers one item
 * per mesh material and one per sprite, each with its queue and depth, then sorts them and strips
 * them down to the calls. Uniforms are appended in layers: object defaults, then material or
 * sprite values, then lights.
 */
#include "engine/render/scene_draws.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/transform.h"
#include "engine/engine.h"
#include "engine/math/mathf.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material_render_state.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"

namespace engine {
namespace {

// The test is strictly greater: queue 2500 alone leaves a material opaque, 2501 makes it
// transparent.
constexpr int kTransparentQueueStart = 2500;
// Sprites have this fixed queue, so they mix by depth with transparent meshes whose material is
// also at 3000.
constexpr int kTransparentQueue = 3000;
constexpr Color kAmbient{0.2f, 0.2f, 0.2f, 1.f};

// What every object draw carries before its material's own values.
void AddObjectUniforms(std::vector<platform::Uniform>& uniforms, const Matrix4x4& viewProjection,
                       const Matrix4x4& objectToWorld, platform::TextureHandle white) {
  uniforms.push_back({"orv_ObjectToClip", DeviceMatrix(viewProjection * objectToWorld)});
  uniforms.push_back({"orv_ObjectToWorld", DeviceMatrix(objectToWorld)});
  uniforms.push_back({"orv_WorldToObject", DeviceMatrix(objectToWorld.Inverse())});
  // Defaults for materials without these properties. A material that has them appends a second
  // entry of the same name, so the defaults must stay ahead of it in the list.
  uniforms.push_back(ColorUniform("_Color", Color::white()));
  uniforms.push_back({"_MainTex", platform::TextureBinding{white}});
  uniforms.push_back({"_MainTex_ST", std::array<float, 4>{1.f, 1.f, 0.f, 0.f}});
}

}  // namespace

namespace {

platform::UniformValue MaterialValue(const Material& material, const std::string& property,
                                     GpuResources& resources) {
  // The property must exist on the material, as the type is dereferenced unchecked;
  // AddMaterialUniforms passes only names the material itself listed.
  switch (*material.GetPropertyType(property)) {
    case MaterialPropertyType::Int:
      return material.GetInt(property);
    case MaterialPropertyType::Float:
      return material.GetFloat(property);
    case MaterialPropertyType::Color:
    case MaterialPropertyType::Vector: {
      const Vector4 v = material.GetVector(property);
      return std::array<float, 4>{v.x, v.y, v.z, v.w};
    }
    case MaterialPropertyType::Texture:
      return platform::TextureBinding{resources.TextureFor(material.GetTexture(property))};
  }
  return 0;
}

}  // namespace

void AddMaterialUniforms(std::vector<platform::Uniform>& uniforms, const Material& material,
                         GpuResources& resources, std::string_view except) {
  for (const std::string& property : material.GetPropertyNames())
    if (property != except)
      uniforms.push_back({property, MaterialValue(material, property, resources)});
}

bool Sees(const Camera& camera, const GameObject& object) {
  // The mask is shifted as unsigned, so a set top bit is simply layer 31, and `& 31` keeps the
  // shift within the word. With mask 5, layer 2 gives 5 >> 2 = 1 and is seen; layer 1 gives 2,
  // whose low bit is 0, and is not.
  return ((static_cast<unsigned>(camera.cullingMask) >> (object.layer() & 31)) & 1u) != 0;
}

platform::Matrix DeviceMatrix(const Matrix4x4& matrix) {
  platform::Matrix out;
  std::copy(std::begin(matrix.m), std::end(matrix.m), out.begin());
  return out;
}

platform::Uniform ColorUniform(const char* name, const Color& color) {
  return {name, std::array<float, 4>{color.r, color.g, color.b, color.a}};
}

std::vector<platform::Uniform> LightUniforms(const Engine& engine) {
  std::vector<const Light*> lights;
  for (const Light* light : engine.FindObjectsOfType<Light>())
    if (light->isActiveAndEnabled() && light->type != LightType::Area) lights.push_back(light);
  // Sorting before the cut makes the weakest lights the ones dropped. The stable sort keeps lights
  // of equal intensity in the order they were found.
  std::stable_sort(lights.begin(), lights.end(),
                   [](const Light* a, const Light* b) { return a->intensity > b->intensity; });
  if (lights.size() > static_cast<std::size_t>(kMaxLights)) lights.resize(kMaxLights);
  std::vector<platform::Uniform> uniforms{ColorUniform("orv_Ambient", kAmbient),
                                          {"orv_LightCount", static_cast<int>(lights.size())}};
  for (std::size_t i = 0; i < lights.size(); ++i) {
    const Light& light = *lights[i];
    const std::string index = "[" + std::to_string(i) + "]";
    const Vector3 forward = light.transform().forward();
    const Vector3 position = light.transform().position();
    const bool directional = light.type == LightType::Directional;
    // The fourth number tells the kinds apart: 0 marks a direction, 1 a position.
    uniforms.push_back({"orv_LightPosition" + index,
                        directional
                            ? std::array<float, 4>{forward.x, forward.y, forward.z, 0.f}
                            : std::array<float, 4>{position.x, position.y, position.z, 1.f}});
    const Color c = light.color * light.intensity;
    uniforms.push_back(ColorUniform(("orv_LightColor" + index).c_str(), c));
    // Cosine of half the cone: a 60 degree spot gives cos 30, about 0.87. Other lights get -2,
    // which is below every cosine, so no direction falls outside their cone.
    const float cone =
        light.type == LightType::Spot ? std::cos(light.spotAngle * 0.5f * kDeg2Rad) : -2.f;
    uniforms.push_back(
        {"orv_LightParams" + index, std::array<float, 4>{light.range, cone, 0.f, 0.f}});
    uniforms.push_back({"orv_LightSpotDirection" + index,
                        std::array<float, 4>{forward.x, forward.y, forward.z, 0.f}});
  }
  return uniforms;
}

void SceneDraws::AddMeshRenderers(const Camera& camera, const Matrix4x4& viewProjection,
                                  std::vector<Item>& items) {
  const Matrix4x4 view = camera.worldToCameraMatrix();
  for (MeshRenderer* renderer : camera.engine().FindObjectsOfType<MeshRenderer>()) {
    if (!renderer->isActiveAndEnabled() || !Sees(camera, renderer->gameObject())) continue;
    const auto* filter = renderer->GetComponent<MeshFilter>();
    if (!filter || !filter->sharedMesh || filter->sharedMesh->triangles().empty()) continue;
    const platform::MeshHandle mesh = resources_.MeshFor(filter->sharedMesh);
    const Matrix4x4& objectToWorld = renderer->transform().localToWorldMatrix();
    // The camera looks down its negative z axis, so the sign is flipped: a centre at view z -5 has
    // depth 5.
    const float depth = -view.MultiplyPoint3x4(renderer->bounds().center).z;
    // Every slot draws the whole mesh again with its own material; empty slots and materials
    // without a usable shader are skipped.
    for (const auto& material : renderer->sharedMaterials()) {
      if (!material) continue;
      const GpuResources::Shader shader = resources_.ShaderFor(material->shaderName);
      if (!shader.handle) continue;
      const bool transparent =
          shader.info->transparent || material->renderQueue > kTransparentQueueStart;
      Item item{material->renderQueue, depth, {}};
      platform::DrawCall& call = item.call;
      call.shader = shader.handle;
      call.mesh = mesh;
      call.blend = transparent ? platform::BlendMode::Alpha : platform::BlendMode::Opaque;
      call.depthWrite = !transparent;
      call.culling = platform::FaceCulling::Back;
      // Comes after the defaults above so that state taken from the material replaces them. The
      // sort in For reads the blend mode left here, not `transparent`.
      ApplyMaterialRenderState(*material, call);
      AddObjectUniforms(call.uniforms, viewProjection, objectToWorld, resources_.white());
      AddMaterialUniforms(call.uniforms, *material, resources_);
      if (shader.info->lit)
        call.uniforms.insert(call.uniforms.end(), lights_.begin(), lights_.end());
      items.push_back(std::move(item));
    }
  }
}

void SceneDraws::AddSpriteRenderers(const Camera& camera, const Matrix4x4& viewProjection,
                                    std::vector<Item>& items) {
  const Matrix4x4 view = camera.worldToCameraMatrix();
  // One shader serves all sprites, so without it none are drawn. The renderer's shared materials
  // are not consulted here.
  const GpuResources::Shader shader = resources_.ShaderFor(kSpriteShader);
  if (!shader.handle) return;
  for (SpriteRenderer* renderer : camera.engine().FindObjectsOfType<SpriteRenderer>()) {
    if (!renderer->isActiveAndEnabled() || !renderer->sprite ||
        !Sees(camera, renderer->gameObject()))
      continue;
    Item item{kTransparentQueue, -view.MultiplyPoint3x4(renderer->bounds().center).z, {}};
    platform::DrawCall& call = item.call;
    call.shader = shader.handle;
    call.mesh = resources_.MeshFor(std::shared_ptr<const Sprite>(renderer->sprite));
    call.blend = platform::BlendMode::Alpha;
    call.depthWrite = false;
    AddObjectUniforms(call.uniforms, viewProjection, renderer->transform().localToWorldMatrix(),
                      resources_.white());
    // Follows the white defaults from AddObjectUniforms, to take their place with the renderer's
    // colour and the sprite's texture.
    call.uniforms.push_back(ColorUniform("_Color", renderer->color));
    call.uniforms.push_back(
        {"_MainTex", platform::TextureBinding{resources_.TextureFor(renderer->sprite->texture())}});
    items.push_back(std::move(item));
  }
}

std::vector<platform::DrawCall> SceneDraws::For(const Camera& camera) {
  const Matrix4x4 viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
  std::vector<Item> items;
  AddMeshRenderers(camera, viewProjection, items);
  AddSpriteRenderers(camera, viewProjection, items);
  auto transparent = [](const Item& item) { return item.call.blend == platform::BlendMode::Alpha; };
  // Opaque items at depths 8 and 3 in one queue are drawn 3, 8, so near surfaces can hide far ones
  // early; transparent ones are drawn 8, 3, because each blends over what is already behind it.
  // Full ties keep the order of gathering, meshes before sprites.
  std::stable_sort(items.begin(), items.end(), [&](const Item& a, const Item& b) {
    if (transparent(a) != transparent(b)) return !transparent(a);
    if (a.queue != b.queue) return a.queue < b.queue;
    return transparent(a) ? a.depth > b.depth : a.depth < b.depth;
  });
  std::vector<platform::DrawCall> calls;
  calls.reserve(items.size());
  for (Item& item : items) calls.push_back(std::move(item.call));
  return calls;
}

}  // namespace engine
