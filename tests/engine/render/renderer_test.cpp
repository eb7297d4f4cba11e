/*
 * Tests the split between shared and own assets on renderers and mesh filters, and the world
 * bounds of each renderer kind. Shared accessors return the very object that was assigned, while
 * material(), materials() and mesh() replace it with a private copy on first access and return
 * that copy afterwards. The tests therefore compare pointers for identity and change one side to
 * see whether the other follows.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/engine.h"
#include "engine/math/math_expectations.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/sprite_renderer.h"

namespace {

using engine::Engine;
using engine::Material;
using engine::MeshRenderer;
using engine::Vector3;
using engine::testing::Near;

// Two opposite corners are enough, because these tests use only the bounding box and the vertex
// count. With no triangles set, the bounds are calculated explicitly.
std::shared_ptr<engine::Mesh> UnitCube() {
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->name = "cube";
  mesh->SetVertices({{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}});
  mesh->RecalculateBounds();
  return mesh;
}

TEST(Renderer, OwnMaterialIsACopyMadeOnFirstAccess) {
  Engine engine;
  auto shared = std::make_shared<Material>("Standard");
  shared->name = "wall";
  shared->SetInt("_StencilComp", 3);
  auto* first = engine.CreateGameObject("a").AddComponent<MeshRenderer>();
  auto* second = engine.CreateGameObject("b").AddComponent<MeshRenderer>();
  first->SetSharedMaterial(shared);
  second->SetSharedMaterial(shared);

  // Changing the shared material changes every renderer that uses it.
  shared->SetInt("_StencilComp", 8);
  // The change was made after assignment, so seeing 8 here shows that the renderer holds the
  // material itself and no snapshot of it.
  EXPECT_EQ(second->sharedMaterial()->GetInt("_StencilComp"), 8);

  std::shared_ptr<Material> own = first->material();
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own, shared);
  EXPECT_EQ(own->name, "wall (Instance)");
  // The copy takes over the shared slot too, so both accessors now agree on it. The second
  // renderer keeps the original.
  EXPECT_EQ(first->sharedMaterial(), own);
  EXPECT_EQ(first->material(), own);  // made once
  own->SetInt("_StencilComp", 1);
  EXPECT_EQ(shared->GetInt("_StencilComp"), 8);
  EXPECT_EQ(second->sharedMaterial(), shared);

  // Giving the renderer a shared material again means a new copy on the next access.
  first->SetSharedMaterial(shared);
  // The earlier copy is still held by own, so the comparison below cannot be confused by a reused
  // address. The new copy starts from the shared value 8, not from the 1 written to the old copy.
  std::shared_ptr<Material> again = first->material();
  EXPECT_NE(again, own);
  EXPECT_NE(again, shared);
  EXPECT_EQ(again->GetInt("_StencilComp"), 8);
}

TEST(Renderer, MaterialsCopiesEverySlot) {
  Engine engine;
  auto* renderer = engine.CreateGameObject("a").AddComponent<MeshRenderer>();
  // With no material assigned there is nothing to copy, and the result is null.
  EXPECT_EQ(renderer->material(), nullptr);
  auto a = std::make_shared<Material>("A");
  auto b = std::make_shared<Material>("B");
  renderer->SetSharedMaterials({a, b});
  const auto own = renderer->materials();
  ASSERT_EQ(own.size(), 2u);
  EXPECT_NE(own[0], a);
  EXPECT_EQ(own[1]->shaderName, "B");
  EXPECT_EQ(renderer->sharedMaterials(), own);
  // The slots were already copied by materials(), so this returns the first of those copies
  // without making another.
  EXPECT_EQ(renderer->material(), own[0]);
}

TEST(Renderer, MeshFilterGivesItsObjectItsOwnMesh) {
  Engine engine;
  auto shared = UnitCube();
  auto* filter = engine.CreateGameObject("a").AddComponent<engine::MeshFilter>();
  filter->sharedMesh = shared;
  auto own = filter->mesh();
  EXPECT_NE(own, shared);
  EXPECT_EQ(own->vertices(), shared->vertices());
  EXPECT_EQ(filter->mesh(), own);
  // Emptying the private mesh must leave the shared one with its two vertices.
  own->SetVertices({});
  EXPECT_EQ(shared->vertexCount(), 2);

  auto* empty = engine.CreateGameObject("b").AddComponent<engine::MeshFilter>();
  // Unlike a renderer without a material, a filter without a shared mesh supplies a new, empty
  // one.
  ASSERT_NE(empty->mesh(), nullptr);
  EXPECT_EQ(empty->mesh()->vertexCount(), 0);
}

TEST(Renderer, BoundsAreTheGeometryBoxInWorldSpace) {
  Engine engine;
  engine::GameObject& object = engine.CreateGameObject("a");
  object.transform().SetPosition({10, 0, 0});
  object.transform().SetLocalScale({2, 1, 1});
  object.transform().SetRotation(engine::Quaternion::Euler(0, 90, 0));
  auto* renderer = object.AddComponent<MeshRenderer>();
  // Without geometry the box shrinks to a point at the object's position.
  EXPECT_EQ(renderer->bounds(), (engine::Bounds{{10, 0, 0}, Vector3::zero()}));  // no mesh yet

  object.AddComponent<engine::MeshFilter>()->sharedMesh = UnitCube();
  // Scaled 2 along local x, which the turn points along world z.
  EXPECT_TRUE(Near(renderer->bounds().center, Vector3(10, 0, 0)));
  // Scaling turns the half sizes (0.5, 0.5, 0.5) into (1, 0.5, 0.5), and the quarter turn about y
  // then swaps x and z.
  EXPECT_TRUE(Near(renderer->bounds().extents, Vector3(0.5f, 0.5f, 1.0f)));

  auto* skinned = engine.CreateGameObject("s").AddComponent<engine::SkinnedMeshRenderer>();
  // A skinned renderer holds its mesh itself, so this object needs no MeshFilter.
  skinned->sharedMesh = UnitCube();
  EXPECT_TRUE(Near(skinned->bounds().extents, Vector3(0.5f, 0.5f, 0.5f)));

  auto texture = std::make_shared<engine::Texture2D>(200, 100);
  auto* sprite = engine.CreateGameObject("p").AddComponent<engine::SpriteRenderer>();
  sprite->sprite = engine::Sprite::Create(texture, {0, 0, 200, 100}, {0.5f, 0.5f});
  EXPECT_EQ(sprite->color, engine::Color::white());
  // The 200 by 100 pixel sprite measures 2 by 1 world units, which is 100 pixels to a unit. Its
  // half sizes are therefore 1 and 0.5, with no depth.
  EXPECT_TRUE(Near(sprite->bounds().extents, Vector3(1.0f, 0.5f, 0.0f)));
}

}  // namespace
