// The shipped scene files, loaded as `orvanta run` loads them, with test doubles for the
// platform: the splash panels and their controls are wired as the start-up needs them.
#include <gtest/gtest.h>

#include "app/all_types.h"
#include "app/scene_catalog.h"
#include "content_store/records/scene_utilities.h"
#include "content_store/registry/asset_bundle_manager.h"
#include "content_store/registry/serializer.h"
#include "content/startup/initializer.h"
#include "content_tree_fixture.h"
#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "guide/guide_element.h"
#include "support/fake_device.h"
#include "support/memory_settings_store.h"
#include "support/fake_web_service.h"
#include "support/temporary_folder.h"

namespace app {
namespace {

using Orvanta::SceneManagement::AssetBundleManager;
using Orvanta::SceneManagement::InitFile;
using Orvanta::SceneManagement::SceneUtilities;

class StartupSceneTest : public ::testing::Test {
 protected:
  StartupSceneTest() {
    RegisterAllTypes();
    AssetBundleManager::ResetForTests();
    SceneUtilities::Reset();
    SceneUtilities::serverPath = "http://content.test";
    device.reachability = platform::NetworkReachability::NotReachable;
  }
  ~StartupSceneTest() override {
    engine.reset();
    AssetBundleManager::ResetForTests();
    SceneUtilities::Reset();
  }

  void Start() {
    const auto scenes = testing_content::SourceDir() / "scenes";
    const SceneCatalog catalog = SceneCatalog::Read(scenes);
    ASSERT_EQ(catalog.error, "");
    ASSERT_EQ(catalog.names, (std::vector<std::string>{"Startup", "Main", "AR"}));
    engine = std::make_unique<engine::Engine>(platform::Services{
        .web = &web, .settings = &store, .device = &device, .persistentDataPath = storage.path(),
        .streamingAssetsPath = testing_content::SourceDir() / "assets"});
    catalog.RegisterWith(*engine, scenes);
    ASSERT_EQ(engine->scenes().LoadSceneNow("Startup"), "");
  }

  engine::GameObject& Object(const std::string& path) const {
    engine::Transform* found = engine->Find("Canvas")->transform().Find(path);
    EXPECT_NE(found, nullptr) << path;
    return found->gameObject();
  }
  ElementStatus Splash(const std::string& name) const { return Object(name).GetComponent<GuideElement>()->status; }
  bool InMainScene() const { return engine->scenes().GetActiveScene().name() == "Main"; }

  testing_support::TemporaryFolder storage;
  platform::FakeWebService web;
  platform::MemorySettingsStore store;
  platform::FakeDevice device;
  std::unique_ptr<engine::Engine> engine;
};

// Offline, each splash of the two offline rows shows and its Continue button goes on to the main
// scene, hiding the splash.
TEST_F(StartupSceneTest, TheOfflineSplashesShowAndTheirButtonLoadsTheMainScene) {
  for (const bool stored : {false, true}) {
    SCOPED_TRACE(stored ? "a start-up document is stored" : "nothing stored");
    const std::string shown = stored ? "NoInternetSplash" : "NoContentSplash";
    const std::string other = stored ? "NoContentSplash" : "NoInternetSplash";
    engine.reset();
    AssetBundleManager::ResetForTests();
    if (stored) store.SetString(AssetBundleManager::INIT_FILE_KEY, Orvanta::SceneManagement::Serializer::SaveToString(InitFile{}));
    Start();
    engine->RunFrames(60);

    EXPECT_EQ(Splash(shown), ElementStatus::Shown);
    EXPECT_GT(Object(shown).GetComponent<engine::CanvasGroup>()->alpha(), 0.9f);
    EXPECT_EQ(Splash(other), ElementStatus::Hidden);
    EXPECT_EQ(Splash("PleaseUpdateSplash"), ElementStatus::Hidden);
    EXPECT_FALSE(InMainScene());

    Object(shown + "/ContinueButton").GetComponent<engine::Button>()->Click();
    EXPECT_EQ(Splash(shown), ElementStatus::Hidden);
    ASSERT_TRUE(engine->RunUntil([&] { return InMainScene(); }, 120));
    engine->Tick(1.0 / 60);
    const engine::Text* overview = engine->Find("Canvas")->transform().Find("Registry")->gameObject().GetComponent<engine::Text>();
    EXPECT_NE(overview->text().find(stored ? "Start-up document: minimum version none" : "Start-up document: none stored"),
              std::string::npos)
        << overview->text();
  }
}

}  // namespace
}  // namespace app
