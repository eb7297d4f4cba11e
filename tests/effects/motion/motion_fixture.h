#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "backends/media/null_audio_output.h"
#include "engine/audio/audio_listener.h"
#include "engine/core/transform.h"
#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "support/fixed_spectrum_transform.h"
#include "support/sound_services.h"

namespace testing_effects {

// An engine whose audio spectrum reads what `spectrum.magnitude` says (silence, or a full level
// in every band), with a main camera at the origin that hears the scene.
class MotionTest : public ::testing::Test {
 protected:
  MotionTest() {
    engine::GameObject& camera = engine_.CreateGameObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.AddComponent<engine::Camera>();
    camera.AddComponent<engine::AudioListener>();
  }
  void Loud() { spectrum.magnitude = testing_support::FixedSpectrumTransform::kLoud; }
  void Silent() { spectrum.magnitude = 0.0f; }
  void Frames(int count) { engine_.RunFrames(count, 1.0 / 60.0); }
  engine::GameObject& Object(const char* name) { return engine_.CreateGameObject(name); }

  platform::NullAudioOutput output;
  testing_support::FixedSpectrumTransform spectrum;
  engine::Engine engine_{testing_support::SoundServices(output, spectrum)};
};

// A unit cube as modelling tools make it: four vertices for each of its six faces, so every
// corner holds three vertices on the same position (24 vertices, 8 corners), with normals and
// texture coordinates.
inline std::shared_ptr<engine::Mesh> FacetedCube() {
  using engine::Vector3;
  auto mesh = std::make_shared<engine::Mesh>();
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;
  std::vector<engine::Vector2> uv;
  std::vector<int> triangles;
  const Vector3 axes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
  for (int axis = 0; axis < 3; ++axis) {
    for (const float side : {-1.0f, 1.0f}) {
      const Vector3 n = axes[axis] * side;
      const Vector3 u = axes[(axis + 1) % 3];
      const Vector3 v = axes[(axis + 2) % 3];
      const int first = static_cast<int>(vertices.size());
      for (const auto& [a, b] : {std::pair{-1.f, -1.f}, {1.f, -1.f}, {1.f, 1.f}, {-1.f, 1.f}}) {
        vertices.push_back((n + u * a + v * b) * 0.5f);
        normals.push_back(n);
        uv.emplace_back((a + 1) / 2, (b + 1) / 2);
      }
      for (int i : {0, 1, 2, 0, 2, 3}) triangles.push_back(first + i);
    }
  }
  mesh->SetVertices(vertices);
  mesh->SetNormals(normals);
  mesh->SetUVs(uv);
  mesh->SetTriangles(triangles);
  return mesh;
}

inline engine::MeshFilter& WithMesh(engine::GameObject& object,
                                    std::shared_ptr<engine::Mesh> mesh) {
  auto* filter = object.AddComponent<engine::MeshFilter>();
  filter->sharedMesh = std::move(mesh);
  return *filter;
}

}  // namespace testing_effects
