/*
 * Tests that render components can be created, edited and operated purely through the type
 * registry, as a tool without compile-time knowledge of them would do it. The fixture registers
 * the core and render types in its own registry; each test looks up a type, adds it to a game
 * object in the engine, changes fields by name and checks the effect on the real component.
 */
#include "engine/render/render_types.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/math/math_expectations.h"
#include "engine/reflection/core_types.h"
#include "engine/reflection/type_registry.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"

namespace {

using engine::Camera;
using engine::FieldValue;

class RenderTypesTest : public ::testing::Test {
 protected:
  RenderTypesTest() {
    engine::RegisterCoreTypes(registry_);
    engine::RegisterRenderTypes(registry_);
  }

  engine::TypeRegistry registry_;
  engine::Engine engine_;
};

TEST_F(RenderTypesTest, CameraSettingsAreFieldsAndResetsAreOperations) {
  const engine::TypeInfo* type = registry_.Find("engine.Camera");
  ASSERT_NE(type, nullptr);
  // AddTo returns a general pointer; the cast holds because the type looked up is the camera's. A
  // null result stays null through the cast and is caught below.
  auto* camera = static_cast<Camera*>(type->AddTo(engine_.CreateGameObject("camera")));
  ASSERT_NE(camera, nullptr);

  ASSERT_TRUE(type->FindField("fieldOfView")->Set(*camera, FieldValue(35.0f)));
  EXPECT_FLOAT_EQ(camera->fieldOfView, 35.0f);
  // Enum fields take their numeric value, so 1 becomes SolidColor.
  ASSERT_TRUE(type->FindField("clearFlags")->Set(*camera, FieldValue(1)));
  EXPECT_EQ(camera->clearFlags, engine::CameraClearFlags::SolidColor);
  EXPECT_EQ(*registry_.FindEnum("CameraClearFlags")->NameOf(3), "Nothing");
  ASSERT_TRUE(type->FindField("enabled")->Set(*camera, FieldValue(false)));
  EXPECT_FALSE(camera->enabled());

  // Even an identity matrix counts as a custom projection, which gives the reset something to
  // remove.
  camera->SetProjectionMatrix(engine::Matrix4x4::identity());
  ASSERT_TRUE(type->FindOperation("ResetProjectionMatrix")->Invoke(*camera, {}));
  EXPECT_FALSE(camera->hasCustomProjection());
  EXPECT_EQ(type->FindField("aspect"), nullptr);  // follows the target instead
}

TEST_F(RenderTypesTest, RenderersShareTheirBaseAndExposeTheirColours) {
  const engine::TypeInfo* renderer = registry_.Find("Renderer");
  const engine::TypeInfo* sprite = registry_.Find("SpriteRenderer");
  ASSERT_NE(renderer, nullptr);
  ASSERT_NE(sprite, nullptr);
  // The base can be looked up and compared against, but not added to an object itself.
  EXPECT_FALSE(renderer->CanCreate());
  EXPECT_TRUE(sprite->IsA(*renderer));
  EXPECT_TRUE(registry_.Find("MeshRenderer")->IsA(*renderer));

  auto* component =
      static_cast<engine::SpriteRenderer*>(sprite->AddTo(engine_.CreateGameObject("s")));
  const auto colours = sprite->FieldsOfType("Color");
  // Exactly one match is required before front() is used, so the field set below must be the
  // sprite's colour.
  ASSERT_EQ(colours.size(), 1u);
  ASSERT_TRUE(colours.front()->Set(*component, FieldValue(engine::Color::red())));
  EXPECT_EQ(component->color, engine::Color::red());
  EXPECT_EQ(registry_.Find("Light")->FieldsOfType("Color").size(), 1u);
}

}  // namespace
