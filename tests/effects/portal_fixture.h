#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "effects/portals/portal_geometry.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"

namespace effects_test {

// An AR camera carrying the small "PortalSwitcher" trigger ball, and helpers for doorways with
// trigger volumes, hidden-world content and stepping frames.
class PortalFixture : public ::testing::Test {
 protected:
  PortalFixture() {
    camera_ = &engine_.CreateGameObject("AR Camera");
    camera_->SetTag(engine::Camera::kMainCameraTag);
    camera_->AddComponent<engine::Camera>();
    probe_ = &engine_.CreateGameObject("Probe");
    probe_->SetTag(std::string(effects::kPortalSwitcherTag));
    probe_->transform().SetParent(&camera_->transform(), false);
    auto* ball = probe_->AddComponent<engine::SphereCollider>();
    ball->radius = 0.01f;
    ball->isTrigger = true;
    MoveCamera(5.f);
  }

  // The camera at height `y` over the doorways, which lie in the x-z plane at the origin.
  void MoveCamera(float y) { camera_->transform().SetPosition({0.f, y, 0.f}); }
  void Step(int frames = 1) { engine_.RunFrames(frames); }
  void WalkTo(float y) {
    MoveCamera(y);
    Step();
  }

  // An object with a trigger volume 2 units deep around its x-z plane.
  engine::GameObject& Volume(const char* name, engine::GameObject* parent = nullptr) {
    engine::GameObject& object = engine_.CreateGameObject(name);
    if (parent) object.transform().SetParent(&parent->transform(), false);
    auto* box = object.AddComponent<engine::BoxCollider>();
    box->size = {4.f, 2.f, 4.f};
    box->isTrigger = true;
    return object;
  }

  // Hidden-world content: a renderer with `materials` fresh materials.
  engine::GameObject& Content(const char* name, int materials = 1) {
    engine::GameObject& object = engine_.CreateGameObject(name);
    auto* renderer = object.AddComponent<engine::MeshRenderer>();
    std::vector<std::shared_ptr<engine::Material>> list;
    for (int i = 0; i < materials; ++i)
      list.push_back(std::make_shared<engine::Material>("Standard"));
    renderer->SetSharedMaterials(list);
    return object;
  }

  static int Stencil(const engine::GameObject& content, std::size_t material = 0) {
    return content.GetComponent<engine::MeshRenderer>()->sharedMaterials().at(material)->GetInt(
        effects::kStencilComp);
  }

  engine::Engine engine_;
  engine::GameObject* camera_ = nullptr;
  engine::GameObject* probe_ = nullptr;
};

}  // namespace effects_test
