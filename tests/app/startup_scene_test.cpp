// The shipped scene files, loaded as `orvanta run` loads them, with test doubles for the
// platform: the splash panels and their controls are wired as the start-up needs them.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "app/all_types.h"
#include "app/scene_catalog.h"
#include "backends/codec/opencv_image_codec.h"
#include "content/startup/initializer.h"
#include "content_store/records/scene_utilities.h"
#include "content_store/registry/asset_bundle_manager.h"
#include "content_store/registry/serializer.h"
#include "content_tree_fixture.h"
#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rich_text_markup.h"
#include "engine/ui/text.h"
#include "guide/guide_element.h"
#include "platform/storage/file_system.h"
#include "support/fake_device.h"
#include "support/fake_web_service.h"
#include "support/interface_fonts.h"
#include "support/memory_settings_store.h"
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
    // Offline unless a test changes it, so the start-up ends at one of the offline splashes.
    device.reachability = platform::NetworkReachability::NotReachable;
  }
  ~StartupSceneTest() override {
    // The engine goes first, so that no scene object is left alive when the static state is
    // cleared.
    engine.reset();
    AssetBundleManager::ResetForTests();
    SceneUtilities::Reset();
  }

  void Start() {
    const auto scenes = testing_content::SourceDir() / "scenes";
    const SceneCatalog catalog = SceneCatalog::Read(scenes);
    ASSERT_EQ(catalog.error, "");
    ASSERT_EQ(catalog.names, (std::vector<std::string>{"Startup", "Main", "AR", "DesktopTest"}));
    engine = std::make_unique<engine::Engine>(
        platform::Services{.web = &web,
                           .settings = &store,
                           .device = &device,
                           // The main screen's pictures are decoded as the scene loads.
                           .imageCodec = &codec,
                           .persistentDataPath = storage.path(),
                           .streamingAssetsPath = testing_content::SourceDir() / "assets"});
    catalog.RegisterWith(*engine, scenes);
    ASSERT_EQ(engine->scenes().LoadSceneNow("Startup"), "");
  }

  // Looks the path up below the canvas of the scene that is current at the time of the call. A
  // reference from before a scene change should not be kept; call this again.
  engine::GameObject& Object(const std::string& path) const {
    engine::Transform* found = engine->Find("Canvas")->transform().Find(path);
    EXPECT_NE(found, nullptr) << path;
    return found->gameObject();
  }
  ElementStatus Splash(const std::string& name) const {
    return Object(name).GetComponent<GuideElement>()->status;
  }
  bool InMainScene() const { return engine->scenes().GetActiveScene().name() == "Main"; }

  testing_support::TemporaryFolder storage;
  platform::FakeWebService web;
  platform::MemorySettingsStore store;
  platform::FakeDevice device;
  platform::OpenCvImageCodec codec;
  // Declared last and so destroyed first, since it is given pointers to the doubles above.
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
    if (stored)
      store.SetString(AssetBundleManager::INIT_FILE_KEY,
                      Orvanta::SceneManagement::Serializer::SaveToString(InitFile{}));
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
    // The main scene starts from what was stored, or from nothing.
    EXPECT_EQ(AssetBundleManager::initFile.has_value(), stored);
  }
}

// The shipped language files, by file name: each key with its text.
std::map<std::string, std::map<std::string, std::string>> ShippedLanguageFiles() {
  std::map<std::string, std::map<std::string, std::string>> files;
  for (const auto& entry :
       std::filesystem::directory_iterator(testing_content::SourceDir() / "assets/LanguageData")) {
    if (entry.path().extension() != ".json") continue;
    const auto json = nlohmann::json::parse(platform::ReadTextFile(entry.path()).Value());
    auto& items = files[entry.path().filename().string()];
    for (const auto& item : json.at("items"))
      items[item.at("key").get<std::string>()] = item.at("value").get<std::string>();
  }
  return files;
}

// The interface faces draw every character of every shipped language (a missing glyph would
// show as an empty box).
TEST(ShippedLanguageFilesTest, UseOnlyCharactersTheInterfaceFacesDraw) {
  const auto files = ShippedLanguageFiles();
  ASSERT_TRUE(files.contains("arabic.json"));
  const platform::FontService* fonts = testing_support::InterfaceFonts();
  ASSERT_NE(fonts, nullptr);
  for (const auto& [file, items] : files) {
    SCOPED_TRACE(file);
    for (const auto& [key, value] : items)
      for (const auto weight : {platform::FontWeight::Regular, platform::FontWeight::Bold}) {
        const engine::ParsedRichText shown = engine::ParseRichText(value);
        for (const platform::ShapedGlyph& glyph : fonts->face(weight).Shape(
                 shown.characters, 20.f, platform::TextDirection::LeftToRight))
          EXPECT_NE(glyph.glyph, 0u) << key << ": " << value;
      }
  }
}

// Every text the shipped scenes show is a localized text whose key every shipped language file
// holds; the registry overview alone is written by its component.
TEST(ShippedSceneTextsTest, EveryTextIsLocalizedInEveryLanguage) {
  std::vector<std::set<std::string>> languages;
  for (const auto& [file, items] : ShippedLanguageFiles()) {
    std::set<std::string> keys;
    for (const auto& [key, value] : items) keys.insert(key);
    languages.push_back(std::move(keys));
  }
  int texts = 0;
  for (const char* scene : {"Startup.json", "Main.json", "AR.json"}) {
    std::vector<nlohmann::json> pending =
        nlohmann::json::parse(
            platform::ReadTextFile(testing_content::SourceDir() / "scenes" / scene).Value())
            .at("objects");
    while (!pending.empty()) {
      const nlohmann::json object = std::move(pending.back());
      pending.pop_back();
      for (const auto& child : object.value("children", nlohmann::json::array()))
        pending.push_back(child);
      std::set<std::string> types;
      std::string key;
      for (const auto& component : object.value("components", nlohmann::json::array())) {
        types.insert(component.at("type").get<std::string>());
        if (component.at("type") == "LocalizedText")
          key = component.at("fields").at("key").get<std::string>();
      }
      if (!types.contains("Text") || types.contains("RegistryOverview")) continue;
      ++texts;
      SCOPED_TRACE(std::string(scene) + ": " + object.at("name").get<std::string>());
      ASSERT_FALSE(key.empty()) << "the text is not localized";
      // A module card's title and description are filled from its dataset at run time.
      if (key == "^") continue;
      for (const auto& keys : languages) EXPECT_TRUE(keys.contains(key)) << key;
    }
  }
  EXPECT_GE(texts, 11);
}

// A device set to German starts in German, and the language buttons of the main screen switch
// the texts at run time and move their marker.
TEST_F(StartupSceneTest, GermanTextsAndTheLanguageButtonsSwitchThem) {
  device.language = platform::SystemLanguage::German;
  Start();
  engine->RunFrames(60);
  const auto textOf = [&](const std::string& path) {
    return Object(path).GetComponent<engine::Text>()->text();
  };
  ASSERT_EQ(Splash("NoContentSplash"), ElementStatus::Shown);
  EXPECT_EQ(textOf("NoContentSplash/Message").rfind("Keine Internetverbindung", 0), 0u)
      << textOf("NoContentSplash/Message");
  EXPECT_EQ(textOf("NoContentSplash/ContinueButton/TextOf ContinueButton"), "Weiter");

  Object("NoContentSplash/ContinueButton").GetComponent<engine::Button>()->Click();
  ASSERT_TRUE(engine->RunUntil([&] { return InMainScene(); }, 120));
  engine->RunFrames(5);
  EXPECT_EQ(textOf("SidePanel/Drawer/LanguageHeading"), "Wähle deine Sprache");
  EXPECT_EQ(textOf("SidePanel/Drawer/Languages/GermanButton/TextOf GermanButton"), "Deutsch");
  EXPECT_NE(engine->Find("Canvas")->transform().Find(
                "SidePanel/Drawer/Languages/GermanButton/SelectionMarker"),
            nullptr);

  // The language buttons are in the side panel, which answers once it is open.
  Object("Header/MenuButton").GetComponent<engine::Button>()->Click();
  engine->RunFrames(30);
  const struct {
    const char* button;
    const char* prompt;
  } switches[] = {{"EnglishButton", "Choose your language"},
                  {"RomanianButton", "Alege limba"},
                  {"ArabicButton", "اختر لغتك"},
                  {"GermanButton", "Wähle deine Sprache"}};
  for (const auto& [button, prompt] : switches) {
    SCOPED_TRACE(button);
    Object(std::string("SidePanel/Drawer/Languages/") + button)
        .GetComponent<engine::Button>()
        ->Click();
    engine->RunFrames(10);
    EXPECT_EQ(textOf("SidePanel/Drawer/LanguageHeading"), prompt);
    EXPECT_NE(engine->Find("Canvas")->transform().Find("SidePanel/Drawer/Languages/" +
                                                       std::string(button) + "/SelectionMarker"),
              nullptr);
  }
}

}  // namespace
}  // namespace app
