/*
 * Builds a gallery of dataset cards over a scripted content server and checks the cards' order,
 * captions, texts, pictures and log lines. The fixture registers the component types, ships two
 * language documents, adds a localization manager and assembles a scene with a template card, a
 * gallery container and the display that copies the one into the other. Tests first fill
 * AssetBundleManager's static state, then call Run, which alternates server polls with engine
 * ticks so that answers reach the components. That state is class-wide, so the fixture resets it
 * both before and after a test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/codec/opencv_image_codec.h"
#include "content/module_display/module_behaviour.h"
#include "content/module_display/module_display_types.h"
#include "content/module_display/populate_display.h"
#include "content_store/registry/asset_bundle_manager.h"
#include "engine/reflection/type_registry.h"
#include "engine/render/sprite.h"
#include "engine/render/texture2d.h"
#include "engine/ui/aspect_ratio_fitter.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_types.h"
#include "localization/localization_types.h"
#include "localization/localization_world.h"
#include "localization/localized_text.h"
#include "navigation/navigation_types.h"
#include "navigation/open_website.h"

namespace {

using namespace Orvanta::SceneManagement;
using localization_test::LanguageJson;
using localization_test::LocalizationWorld;
using Orvanta::ModuleDisplay::ModuleBehaviour;
using Orvanta::ModuleDisplay::PopulateDisplay;

// The same prefix goes into AssetBundleManager::serverPath, the scripted answers and the request
// counts, so a relative path in a dataset meets the answer that Serve registered for it.
constexpr const char* kServer = "http://content.test";

DataSetInfo Info(std::string title, std::string description, std::string imagePath) {
  DataSetInfo info;
  info.title = std::move(title);
  info.description = std::move(description);
  info.imagePath = std::move(imagePath);
  // The link is derived from the title, so a test can check that a card received its own dataset's
  // link without passing one in.
  info.websiteUrl = "https://orvanta.app/" + info.title;
  return info;
}

// A gallery over a scripted content server, with English and German captions; the card template
// lies switched on in the scene, as authored.
class ModuleDisplayTest : public ::testing::Test {
 protected:
  // Order matters here: the types are registered before BuildScene adds components of them, and
  // the class-wide state is reset before the server path is set, so that the reset cannot take the
  // path away again.
  ModuleDisplayTest() {
    auto& registry = engine::TypeRegistry::Instance();
    engine::RegisterUiTypes(registry);
    RegisterLocalizationTypes(registry);
    RegisterNavigationTypes(registry);
    RegisterModuleDisplayTypes(registry);
    AssetBundleManager::ResetForTests();
    AssetBundleManager::serverPath = kServer;
    // One language document is shipped per tuple. Besides the two button captions it holds
    // "#recipes", which the first test uses as a dataset title to see a key being translated.
    for (auto [file, name, play, download, recipes] :
         {std::tuple{"english.json", "English", "Play", "Download", "Recipes"},
          std::tuple{"german.json", "German", "Spielen", "Laden", "Rezepte"}})
      world.ShipLanguage(
          file,
          LanguageJson(name, {{ModuleBehaviour::MODULE_PLAY_BUTTON_KEY, play},
                              {ModuleBehaviour::MODULE_DOWNLOAD_BUTTON_KEY, download},
                              {"#recipes", recipes}}),
          1);
    // The engine gets a pointer to the fixture's codec; the same codec encodes the pictures the
    // tests serve or store.
    world.Engine().services().imageCodec = &codec;
    manager =
        &world.AddManager({platform::SystemLanguage::English, platform::SystemLanguage::German},
                          platform::SystemLanguage::English);
    BuildScene();
  }
  ~ModuleDisplayTest() override { AssetBundleManager::ResetForTests(); }

  engine::GameObject& Child(engine::GameObject& parent, const std::string& name) {
    engine::GameObject& o = world.Engine().CreateGameObject(name);
    o.transform().SetParent(&parent.transform(), false);
    return o;
  }
  // The text starts as "template " plus the child's name, so a label that no dataset filled can be
  // told from one that was: an untouched title reads "template Title". Text and LocalizedText sit
  // on the same object, and TextOf reads the result from the first.
  LocalizedText* Label(engine::GameObject& card, const std::string& name) {
    engine::GameObject& o = Child(card, name);
    o.AddComponent<engine::Text>()->SetText("template " + name);
    return o.AddComponent<LocalizedText>();
  }
  void BuildScene() {
    engine::Engine& e = world.Engine();
    engine::GameObject& canvas = e.CreateGameObject("Canvas");
    gallery = &Child(canvas, "Gallery");
    engine::GameObject& card = Child(canvas, "Card");
    // The card stays inactive while its references are wired, so that ModuleBehaviour does not
    // become active with null fields.
    card.SetActive(false);
    auto* behaviour = card.AddComponent<ModuleBehaviour>();
    behaviour->titleText = Label(card, "Title");
    behaviour->descriptionText = Label(card, "Description");
    behaviour->loadButtonText = Label(card, "Caption");
    behaviour->downloadButton = Child(card, "Play").AddComponent<engine::Button>();
    behaviour->websiteUrl = Child(card, "Website").AddComponent<OpenWebsite>();
    engine::GameObject& picture = Child(card, "Picture");
    behaviour->moduleImage = picture.AddComponent<engine::Image>();
    picture.AddComponent<engine::AspectRatioFitter>();
    card.SetActive(true);
    // Kept for the tests: one expects the display to switch this object off, another takes its
    // button away before the display copies it.
    templateCard = &card;
    engine::GameObject& display = e.CreateGameObject("Display");
    // The same precaution as for the card. The display goes on last, when both the prefab and the
    // container it fills are in place.
    display.SetActive(false);
    populate = display.AddComponent<PopulateDisplay>();
    populate->modulePrefab = &card;
    populate->galleryContainer = gallery;
    display.SetActive(true);
  }
  // Registers a plain PNG of the given size as the server's answer. The size is what tests look at
  // later to tell which picture a card ended up with.
  void Serve(const std::string& path, int width, int height) {
    // Four bytes per pixel: a 40 by 20 picture needs 3200.
    platform::Image image{width, height, std::vector<std::uint8_t>(width * height * 4, 200)};
    auto png = codec.EncodePng(image);
    world.scripted().SetResponse(std::string(kServer) + "/" + path,
                                 {.body = std::string(png.Value().begin(), png.Value().end())});
  }
  // Replaces the whole start-up document. The first list decides which cards are made and in what
  // order, the second which of them are captioned as playable. Descriptions are not part of it and
  // have to be added separately under the same names.
  void Publish(std::vector<std::string> all, std::vector<std::string> loaded) {
    InitFile init;
    init.pathsToAllDatasets = std::move(all);
    init.pathsToLoadedDatasets = std::move(loaded);
    AssetBundleManager::initFile = init;
  }
  // Polling comes before the tick, so an answer delivered by the poll can be taken up in the same
  // frame. The default of ten frames is a third of a second of engine time.
  void Run(int frames = 10) {
    for (int i = 0; i < frames; ++i) {
      world.scripted().Poll();
      world.Engine().Tick(1.0 / 30);
    }
  }
  // The child has to be one that BuildScene created with a Text component; there is no check for a
  // name that is not found.
  std::string TextOf(ModuleBehaviour& card, const std::string& child) const {
    return card.transform().Find(child)->gameObject().GetComponent<engine::Text>()->text();
  }

  // Owns the engine and with it the scene, so the raw pointers below are valid for as long as this
  // member lives and are not to be deleted.
  LocalizationWorld world{LocalizationWorld::Server::Scripted};
  platform::OpenCvImageCodec codec;
  LocalizationManager* manager = nullptr;
  engine::GameObject* gallery = nullptr;
  engine::GameObject* templateCard = nullptr;
  PopulateDisplay* populate = nullptr;
};

TEST_F(ModuleDisplayTest, OneCardPerDatasetInOrderWithTheCaptionOfItsState) {
  // Just "garden" is in the second list, which gives the captions Download, Play, Download further
  // down.
  Publish({"recipes", "garden", "travel"}, {"garden"});
  AssetBundleManager::AddDataSetInfoContainer("recipes", Info("#recipes", "", ""));
  AssetBundleManager::AddDataSetInfoContainer("garden", Info("Garden", "Grow things", ""));
  AssetBundleManager::AddDataSetInfoContainer("travel", Info("Travel", "Far away", ""));
  Run();
  // The template is switched off, while the cards copied from it are expected to be active in the
  // hierarchy.
  EXPECT_FALSE(templateCard->activeSelf());
  ASSERT_EQ(populate->modules.size(), 3u);
  std::vector<std::string> names, captions;
  for (auto& card : populate->modules) {
    names.push_back(card->datasetName);
    captions.push_back(TextOf(*card, "Caption"));
    EXPECT_EQ(card->transform().parent(), &gallery->transform());
    EXPECT_TRUE(card->gameObject().activeInHierarchy());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"recipes", "garden", "travel"}));
  EXPECT_EQ(captions, (std::vector<std::string>{"Download", "Play", "Download"}));
  // Both references are used again after the language change and after the repeated
  // InstantiateModule, which must therefore keep the existing card objects.
  ModuleBehaviour& recipes = *populate->modules[0];
  ModuleBehaviour& garden = *populate->modules[1];
  EXPECT_EQ(TextOf(recipes, "Title"), "Recipes");
  // An empty description leaves the template's text.
  EXPECT_EQ(TextOf(recipes, "Description"), "template Description");
  EXPECT_EQ(TextOf(garden, "Title"), "Garden");
  EXPECT_EQ(TextOf(garden, "Description"), "Grow things");
  EXPECT_EQ(garden.websiteUrl->urlString, "https://orvanta.app/Garden");

  // A key follows the language; a literal title does not.
  manager->ChangeLanguage("german");
  Run();
  EXPECT_EQ(TextOf(recipes, "Title"), "Rezepte");
  EXPECT_EQ(TextOf(garden, "Title"), "Garden");
  EXPECT_EQ(TextOf(garden, "Caption"), "Spielen");

  // Once more for a dataset re-initialises its card rather than adding one.
  populate->InstantiateModule("recipes", true);
  // "recipes" is still missing from the loaded list, so the change from "Laden" to "Spielen" comes
  // from the true passed to InstantiateModule.
  Run(1);
  EXPECT_EQ(populate->modules.size(), 3u);
  EXPECT_EQ(TextOf(recipes, "Caption"), "Spielen");
}

TEST_F(ModuleDisplayTest, PicturesComeFromTheDeviceFirstThenTheServer) {
  // The two names of a picture differ: the server is asked for the image path, while the copy on
  // the device is named after the title. Hence the title "../up" is the one that would leave the
  // folder, although its image path is harmless.
  Publish({"garden", "travel", "escape"}, {});
  AssetBundleManager::AddDataSetInfoContainer("garden", Info("Garden", "", "Modules/garden.png"));
  AssetBundleManager::AddDataSetInfoContainer("travel", Info("Travel", "", "Modules/travel.png"));
  AssetBundleManager::AddDataSetInfoContainer("escape", Info("../up", "", "Modules/escape.png"));
  // Twice as wide as high, which is where the expected aspect ratio of 2 comes from.
  Serve("Modules/garden.png", 40, 20);
  Serve("Modules/escape.png", 4, 4);
  // A picture already kept under the title is used, even though the server has another one.
  Serve("Modules/travel.png", 10, 10);
  // The stored picture is 30 wide and the served one 10, so the sprite's width tells which of the
  // two was used.
  platform::Image stored{30, 10, std::vector<std::uint8_t>(30 * 10 * 4, 90)};
  // Written before the first frame, so the file is there when the card looks for it. The lambda is
  // called on the spot to turn the PNG bytes into the string that WriteText takes.
  localization_test::WriteText(world.persistent.path() / "StreamingAssets/Images/Travel.png", [&] {
    auto png = codec.EncodePng(stored).Value();
    return std::string(png.begin(), png.end());
  }());
  Run(20);
  ASSERT_EQ(populate->modules.size(), 3u);
  const auto* garden = populate->modules[0]->moduleImage.get();
  // Asserted rather than expected, because the next lines dereference the sprite.
  ASSERT_TRUE(garden->sprite());
  EXPECT_EQ(garden->sprite()->texture()->width(), 40);
  EXPECT_FLOAT_EQ(garden->gameObject().GetComponent<engine::AspectRatioFitter>()->aspectRatio(), 2);
  EXPECT_TRUE(
      std::filesystem::exists(world.persistent.path() / "StreamingAssets/Images/Garden.png"));
  EXPECT_EQ(populate->modules[1]->moduleImage->sprite()->texture()->width(), 30);
  // The width alone would also fit a picture that was fetched and then dropped; the count shows
  // that no request was made.
  EXPECT_EQ(world.scripted().RequestCount(std::string(kServer) + "/Modules/travel.png"), 0u);
  // A title that would lead out of the storage folder fetches nothing.
  EXPECT_FALSE(populate->modules[2]->moduleImage->sprite());
  EXPECT_EQ(world.scripted().RequestCount(std::string(kServer) + "/Modules/escape.png"), 0u);
  EXPECT_TRUE(world.log->Contains("No image for ../up"));
}

TEST_F(ModuleDisplayTest, MissingDocumentsAndDescriptionsLeaveTheGalleryUnfilled) {
  // Nothing has been published yet, so these frames must pass without a card being made.
  Run();
  EXPECT_TRUE(populate->modules.empty());

  Publish({"lost"}, {});
  // Called directly for a dataset that has no description. The card is made all the same and keeps
  // the template's title, but its caption is set, since that depends on the false passed here and
  // not on the description.
  populate->InstantiateModule("lost", false);
  Run(3);
  ASSERT_EQ(populate->modules.size(), 1u);
  EXPECT_EQ(TextOf(*populate->modules[0], "Title"), "template Title");
  EXPECT_EQ(TextOf(*populate->modules[0], "Caption"), "Download");
  EXPECT_TRUE(world.log->Contains("No description stored for dataset lost"));
}

TEST_F(ModuleDisplayTest, ACardWithoutItsButtonSaysSo) {
  // Done before the first frame, so the card is copied from a template that already lacks its
  // button.
  templateCard->GetComponent<ModuleBehaviour>()->downloadButton = nullptr;
  Publish({"garden"}, {});
  AssetBundleManager::AddDataSetInfoContainer("garden", Info("Garden", "", ""));
  Run();
  EXPECT_TRUE(world.log->Contains(
      "Cannot instantiate module. No buttons assigned to the behaviour in inspector."));
}

}  // namespace
