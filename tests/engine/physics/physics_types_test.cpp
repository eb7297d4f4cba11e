/*
 * Creates and configures a collider without naming its fields in C++. The test finds a type by
 * name in a registry, adds it to a game object through its type record and writes values through
 * field records, then reads the same members directly to see that they arrived.
 */
#include "engine/physics/physics_types.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics_world.h"
#include "engine/reflection/core_types.h"
#include "engine/reflection/type_registry.h"

namespace {

using engine::FieldValue;

TEST(PhysicsTypes, CollidersAreConfiguredThroughTheirFields) {
  engine::TypeRegistry registry;
  engine::RegisterCoreTypes(registry);
  engine::RegisterPhysicsTypes(registry);
  engine::Engine engine;

  const engine::TypeInfo* type = registry.Find("BoxCollider");
  ASSERT_NE(type, nullptr);
  EXPECT_TRUE(type->IsA(*registry.Find("engine.Collider")));
  EXPECT_FALSE(registry.Find("Collider")->CanCreate());
  // AddTo returns a more general pointer, and this unchecked cast is right only because the lookup
  // asked for BoxCollider.
  auto* box = static_cast<engine::BoxCollider*>(type->AddTo(engine.CreateGameObject("box")));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(engine.system<engine::PhysicsWorld>().colliderCount(), 1);
  ASSERT_TRUE(type->FindField("isTrigger")->Set(*box, FieldValue(true)));
  ASSERT_TRUE(type->FindField("size")->Set(*box, FieldValue(engine::Vector3(2, 3, 4))));
  EXPECT_TRUE(box->isTrigger);
  EXPECT_EQ(box->size, engine::Vector3(2, 3, 4));
  EXPECT_NE(registry.Find("SphereCollider")->FindField("radius"), nullptr);
  EXPECT_NE(registry.Find("Rigidbody")->FindField("isKinematic"), nullptr);

  engine::LayerMask mask;
  const engine::FieldInfo* value = registry.Find("LayerMask")->FindField("value");
  // 1 << 5 is 32, so equality with GetMask shows that "UI" is layer 5.
  ASSERT_TRUE(value->SetRaw(&mask, FieldValue(1 << 5)));
  EXPECT_EQ(static_cast<int>(mask), engine::LayerMask::GetMask({"UI"}));
}

}  // namespace
