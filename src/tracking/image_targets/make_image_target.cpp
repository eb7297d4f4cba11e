/*
 * Sets up a complete tracking check from code when it starts, without any scene configuration
 * besides an image tracker. It creates a target object whose controller loads a shipped picture by
 * itself, then hangs a generated capsule below it. Being a child, the capsule follows each pose
 * the controller applies.
 */
#include "tracking/image_targets/make_image_target.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/engine.h"
#include "engine/math/mathf.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "platform/log.h"
#include "platform/storage/file_system.h"
#include "tracking/image_targets/image_target_controller.h"
#include "tracking/image_targets/image_tracker_behaviour.h"

namespace {

// A capsule one unit tall and half a unit wide, standing on the picture's plane: rings of a
// sphere whose upper and lower halves are pulled apart.
std::shared_ptr<engine::Mesh> CapsuleMesh() {
  // Gives 9 rings of 13 vertices, 117 in all, and 8 × 12 quads of two triangles, 576 indices.
  constexpr int kRings = 8, kSegments = 12;
  constexpr float kRadius = 0.25f, kHalfStraight = 0.25f;
  std::vector<engine::Vector3> vertices;
  for (int ring = 0; ring <= kRings; ++ring) {
    const float polar = engine::kPi * static_cast<float>(ring) / kRings;
    // The middle ring, 4, belongs to the upper half, so the band between rings 4 and 5 bridges the
    // gap and forms the side. The ends lie at 0.25 + 0.25 = 0.5 and at -0.5.
    const float lift = ring <= kRings / 2 ? kHalfStraight : -kHalfStraight;
    // The thirteenth vertex repeats the first one's position, so the last quad closes the ring
    // without wrapping its indices.
    for (int segment = 0; segment <= kSegments; ++segment) {
      const float around = 2 * engine::kPi * static_cast<float>(segment) / kSegments;
      vertices.emplace_back(kRadius * std::sin(polar) * std::cos(around),
                            kRadius * std::cos(polar) + lift,
                            kRadius * std::sin(polar) * std::sin(around));
    }
  }
  std::vector<int> triangles;
  for (int ring = 0; ring < kRings; ++ring)
    for (int segment = 0; segment < kSegments; ++segment) {
      // `a` lies on this ring and `b` straight below it on the next: ring 1, segment 2 gives 15
      // and 28, hence triangles 15, 16, 28 and 28, 16, 29.
      const int a = ring * (kSegments + 1) + segment, b = a + kSegments + 1;
      triangles.insert(triangles.end(), {a, a + 1, b, b, a + 1, b + 1});
    }
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->SetVertices(std::move(vertices));
  mesh->SetTriangles(std::move(triangles));
  mesh->RecalculateNormals();
  mesh->RecalculateBounds();
  return mesh;
}

}  // namespace

void MakeImageTarget::Start() {
  engine::GameObject& object = engine().CreateGameObject("ChildImageTarget");
  auto* controller = object.AddComponent<ImageTargetController>();
  // These fields have to be set before the controller's Start runs, because Start picks the way of
  // loading from them.
  controller->TargetPath = "bear.jpg";
  controller->Type = ImageTargetController::PathType::StreamingAssets;
  controller->TargetName = "bear";
  controller->targetType = ImageTargetController::TargetType::LocalImage;
  controller->TargetSize = 1;
  controller->ImageTracker = engine().FindObjectOfType<ImageTrackerBehaviour>();

  const std::filesystem::path full =
      engine().services().streamingAssetsPath / controller->TargetPath;
  // Only logged, and the load goes ahead either way; it helps tell a missing file from a tracking
  // problem.
  platform::Log::Info(fmt::format("File {0} {2} at path {1}", controller->TargetPath, full.string(),
                                  platform::FileExists(full) ? "exists" : "not found"));

  engine::GameObject& capsule = engine().CreateGameObject("Capsule");
  capsule.transform().SetParent(&object.transform(), false);
  // The mesh is centred on its origin and reaches 0.5 down, so this lift puts its lower end on the
  // target's plane.
  capsule.transform().SetLocalPosition({0, 0.5f, 0});
  capsule.AddComponent<engine::MeshFilter>()->sharedMesh = CapsuleMesh();
  capsule.AddComponent<engine::MeshRenderer>();
}
