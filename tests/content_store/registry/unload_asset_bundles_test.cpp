/*
 * Tests that unloading all asset bundles frees the bundles and the objects loaded from them, while
 * the download cache keeps its versions. Bundles arrive through the fake web service and a cached
 * request, as in the running application, and the operation is then found by name in a type
 * registry and invoked on a component. A weak pointer shows whether a loaded object is really let
 * go.
 */
#include "content_store/registry/unload_asset_bundles.h"

#include <gtest/gtest.h>

#include "content_store/bundles/asset_bundles.h"
#include "content_store/bundles/bundle_test_files.h"
#include "content_store/registry/content_store_types.h"
#include "engine/reflection/type_registry.h"
#include "registry_world.h"

namespace registry_test {
namespace {

using namespace bundles::test_files;

// Load() prepares the response before making the request, then runs the engine until the request
// is done. The seed makes the version hash under which the bundle is cached.
class UnloadBundles : public RegistryWorld {
 protected:
  std::shared_ptr<bundles::AssetBundle> Load(const std::string& key, std::uint64_t seed) {
    const std::string address = "http://127.0.0.1:9/Android/AssetBundles/" + key;
    web.SetResponse(address, {.body = AsString(TextBundle(key))});
    auto request = assetBundles.RequestCached(address, bundles::VersionHash(seed, 1));
    EXPECT_TRUE(engine->RunUntil([&] { return request->isDone(); }, 100));
    return request->bundle();
  }

  // Bound to the engine made by the base constructor. Restart() would replace that engine and
  // leave this reference dangling, so tests on this fixture must not call it.
  bundles::AssetBundles& assetBundles = engine->system<bundles::AssetBundles>();
};

TEST_F(UnloadBundles, TheSceneOperationUnloadsEveryBundleWithItsObjects) {
  auto first = Load("content/m/a", 1);
  auto second = Load("content/m/b", 2);
  ASSERT_TRUE(first && second);
  auto notes = first->LoadAsset("notes");
  ASSERT_TRUE(notes);
  std::weak_ptr<bundles::TextAsset> loadedObject =
      bundles::ObjectAs<bundles::TextAsset>(notes.Value());
  // Overwrites the test's own strong reference, so that from here on the weak pointer depends on
  // what the bundle holds.
  notes = platform::Result<bundles::BundleObject>::Failure("let go");
  ASSERT_FALSE(loadedObject.expired()) << "the bundle holds its loaded objects";

  engine::TypeRegistry registry;
  RegisterContentStoreTypes(registry);
  const engine::TypeInfo* type = registry.Find("UnloadAssetBundles");
  ASSERT_NE(type, nullptr);
  engine::GameObject& button = engine->CreateGameObject("Reset");
  engine::Component* component = type->AddTo(button);
  ASSERT_NE(dynamic_cast<UnloadAssetBundles*>(component), nullptr);
  const engine::OperationInfo* operation = type->FindOperation("UnloadAllAssetBundles");
  ASSERT_NE(operation, nullptr);
  ASSERT_TRUE(operation->Invoke(*component, {}));

  EXPECT_TRUE(assetBundles.GetAllLoadedAssetBundles().empty());
  EXPECT_FALSE(first->isLoaded());
  EXPECT_FALSE(second->isLoaded());
  EXPECT_TRUE(loadedObject.expired()) << "objects loaded from the bundles are let go";
  // Seed 1 is the one the first bundle was loaded with, so this asks for exactly the version put
  // in the cache above.
  EXPECT_TRUE(assetBundles.IsVersionCached("content/m/a", bundles::VersionHash(1, 1)))
      << "the cache stays";
}

TEST_F(UnloadBundles, WithNothingLoadedItDoesNothing) {
  auto* component = engine->CreateGameObject("Reset").AddComponent<UnloadAssetBundles>();
  component->UnloadAllAssetBundles();
  EXPECT_TRUE(assetBundles.GetAllLoadedAssetBundles().empty());
  EXPECT_TRUE(log->Messages(platform::LogLevel::Error).empty());
}

}  // namespace
}  // namespace registry_test
