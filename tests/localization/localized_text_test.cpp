// Localized texts and the language controls, over a manager whose server never answers.
#include "localization/localized_text.h"

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "engine/ui/text_glyphs.h"
#include "engine/ui/text_mesh_3d.h"
#include "localization/language_buttons_behaviour.h"
#include "localization/language_buttons_manager.h"
#include "localization/localization_scene_link.h"
#include "localization_world.h"
#include "support/interface_fonts.h"

namespace localization_test {
namespace {

using platform::LogLevel;

// Gives each test a world with two shipped languages on a German device. Tests add the manager and
// the labels themselves, then call RunUntilLoaded; after each further language change they raise
// `flows` before waiting again.
class LocalizedTextTest : public testing::Test {
 protected:
  LocalizedTextTest() {
    // The keys "broken" and "braces" exist in English alone. While German is current, looking them
    // up has to fall back to the dictionary of the default language.
    world.ShipLanguage("english.json",
                       LanguageJson("English", {{"greeting", "Hello"},
                                                {"progress", "{0} of {1} ({2}{3})"},
                                                {"broken", "{0"},
                                                {"braces", "{{{0}}}"}}),
                       1);
    world.ShipLanguage(
        "german.json",
        LanguageJson("German", {{"greeting", "Hallo"}, {"progress", "{0} von {1} ({2}{3})"}}), 1);
    world.device.language = SystemLanguage::German;
  }

  LocalizationManager& AddManager() {
    // The order fixes the indices, English 0 and German 1. The device starts at 1, and a
    // ChangeLanguage() without a name steps from there round to 0.
    return world.AddManager({SystemLanguage::English, SystemLanguage::German},
                            SystemLanguage::English);
  }
  // Until every loading flow started so far has ended.
  void RunUntilLoaded() {
    // Progress is read from the log, one line for each flow that has checked its version. If a
    // test forgets to raise `flows` after a language change, the count already matches and this
    // returns without running a frame; if it raises it too far, the wait fails at RunUntil's time
    // limit. Clearing the log earlier would lose lines that are counted here.
    ASSERT_TRUE(world.RunUntil(
        [&] { return world.CountLines("Remote Version of Language file <") == flows; }));
  }

  struct Shown {
    engine::GameObject* object;
    engine::Text* text;
    LocalizedText* localized;
  };
  // The scene text and the key are set before any frame runs, so the component starts with both in
  // place. An unchanged "scene" later shows that nothing was written over it.
  Shown AddText(const std::string& key, const std::string& sceneText = "scene") {
    engine::GameObject& object = world.Engine().CreateGameObject("Label");
    auto* text = object.AddComponent<engine::Text>();
    text->SetText(sceneText);
    auto* localized = object.AddComponent<LocalizedText>();
    localized->key = key;
    return {&object, text, localized};
  }
  void Frame() { world.Engine().Tick(1.0 / 60); }

  LocalizationWorld world{LocalizationWorld::Server::Scripted};
  // The manager's start runs two flows, one for the device's language and one for the default
  // language.
  int flows = 2;
};

TEST_F(LocalizedTextTest, ShowsItsSceneTextUntilTheFirstDictionaryIsLoaded) {
  AddManager();
  Shown label = AddText("greeting");
  // One frame starts the manager and the label, but the loading has not finished by then, so the
  // label has no dictionary to read from.
  Frame();
  EXPECT_EQ(label.text->text(), "scene");
  RunUntilLoaded();
  EXPECT_EQ(label.text->text(), "Hallo");
}

TEST_F(LocalizedTextTest, FollowsLanguageChangesOnlyWhileActive) {
  LocalizationManager& manager = AddManager();
  Shown active = AddText("greeting");
  Shown hidden = AddText("greeting");
  RunUntilLoaded();

  hidden.object->SetActive(false);
  // On an inactive object this stores the new key and leaves the shown text alone; the key takes
  // effect with the first announcement heard after the object is active again.
  hidden.localized->ChangeKeyAndReload("progress");
  manager.ChangeLanguage();
  ++flows;
  RunUntilLoaded();
  EXPECT_EQ(active.text->text(), "Hello");
  EXPECT_EQ(hidden.text->text(), "Hallo");

  // Coming back does not reload; the next announcement does, with the changed key.
  hidden.object->SetActive(true);
  Frame();
  EXPECT_EQ(hidden.text->text(), "Hallo");
  // Raised by hand, with English loaded by now. The text "{0} of {1} ({2}{3})" is filled with four
  // empty arguments, as none were ever given, which leaves " of  ()".
  manager.reloadText.Raise();
  EXPECT_EQ(hidden.text->text(), " of  ()");
  EXPECT_FALSE(world.log->Contains(LogLevel::Error, "Coroutine couldn't be started"));
}

TEST_F(LocalizedTextTest, TheDrawnGlyphsFollowTheLanguage) {
  // The call to Engine() makes the engine without fonts, so the font service is put into its
  // services afterwards, before any glyphs are built.
  world.Engine().services().fonts = testing_support::InterfaceFonts();
  LocalizationManager& manager = AddManager();
  Shown label = AddText("greeting");
  RunUntilLoaded();
  auto& glyphs = world.Engine().system<engine::TextGlyphBuilder>();
  const engine::TextGlyphs german = glyphs.Build(*label.text);  // "Hallo"

  manager.ChangeLanguage();
  ++flows;
  RunUntilLoaded();
  const engine::TextGlyphs english = glyphs.Build(*label.text);  // "Hello"
  ASSERT_EQ(german.quads.size(), 5u);
  ASSERT_EQ(english.quads.size(), 5u);
  // Both words begin with H, which must come from the same place in the glyph texture, while the
  // second letters, a and e, must come from different ones.
  EXPECT_EQ(german.quads[0].uv, english.quads[0].uv);
  EXPECT_NE(german.quads[1].uv, english.quads[1].uv);
}

TEST_F(LocalizedTextTest, KeepsItsArgumentsAcrossReloadsAndLanguages) {
  LocalizationManager& manager = AddManager();
  Shown label = AddText("progress");
  RunUntilLoaded();

  label.localized->ReloadText("1", "5", "a", "b");
  EXPECT_EQ(label.text->text(), "1 von 5 (ab)");
  // Arguments left out keep their last value: "2" replaces the first one, and 5, a and b stay from
  // the call before.
  label.localized->ReloadText("2");
  EXPECT_EQ(label.text->text(), "2 von 5 (ab)");
  // Three arguments replace the first three, so the "b" of the first call is still the fourth and
  // the brackets hold "cb".
  label.localized->ReloadText("3", "6", "c");
  EXPECT_EQ(label.text->text(), "3 von 6 (cb)");

  manager.ChangeLanguage("english");
  ++flows;
  RunUntilLoaded();
  EXPECT_EQ(label.text->text(), "3 of 6 (cb)");
  // Doubled braces stand for literal ones: in "{{{0}}}" the outer pairs become "{" and "}", and
  // the {0} between them takes the kept first argument, 3.
  label.localized->ChangeKeyAndReload("braces");
  EXPECT_EQ(label.text->text(), "{3}");
}

TEST_F(LocalizedTextTest, CaretKeyNeverLoads) {
  LocalizationManager& manager = AddManager();
  // With this key the label keeps the text it has, both when the dictionary arrives and on later
  // announcements.
  Shown label = AddText(std::string(LocalizedText::DO_NOT_CHECK_KEY), "literal");
  RunUntilLoaded();
  EXPECT_EQ(label.text->text(), "literal");

  // Text set directly must outlast an explicit reload with an argument as well as a change of
  // language.
  label.localized->UseText("From a dataset");
  label.localized->ReloadText("x");
  manager.ChangeLanguage();
  ++flows;
  RunUntilLoaded();
  EXPECT_EQ(label.text->text(), "From a dataset");
  // A failed lookup logs the key directly followed by "not localized", so this line would appear
  // if the caret had been looked up.
  EXPECT_FALSE(world.log->Contains("^not localized"));
}

TEST_F(LocalizedTextTest, KeepsWhatItShowedWhenTheTextCannotBeShown) {
  AddManager();
  // The value of this key, "{0", opens a placeholder that it does not close, so formatting fails
  // and the label keeps its scene text.
  Shown broken = AddText("broken");
  Shown missing = AddText("missing");
  RunUntilLoaded();

  EXPECT_EQ(broken.text->text(), "scene");
  EXPECT_TRUE(world.log->Contains(LogLevel::Warning,
                                  "The text of key broken is not a valid format string: {0"));
  EXPECT_EQ(missing.text->text(), "scene");
  // The key is in neither dictionary. The warning names English, the default language, although
  // German is the current one.
  EXPECT_TRUE(world.log->Contains(LogLevel::Warning, "missingnot localized for English"));
}

TEST_F(LocalizedTextTest, WritesEveryTextKindOnItsObject) {
  AddManager();
  // One LocalizedText serves all three text components on its object, so each of them must receive
  // the value.
  engine::GameObject& all = world.Engine().CreateGameObject("All");
  auto* plain = all.AddComponent<engine::Text>();
  auto* mesh = all.AddComponent<engine::TextMesh3D>();
  auto* rich = all.AddComponent<engine::RichText>();
  all.AddComponent<LocalizedText>()->key = "greeting";
  auto* bare = world.Engine().CreateGameObject("Bare").AddComponent<LocalizedText>();
  bare->key = "greeting";
  RunUntilLoaded();

  EXPECT_EQ(plain->text(), "Hallo");
  EXPECT_EQ(mesh->text(), "Hallo");
  EXPECT_EQ(rich->text(), "Hallo");
  // Drops the warnings logged while loading, so that the two calls below account for exactly two.
  // It has to follow RunUntilLoaded, which counts lines of this log.
  world.log->Clear();
  bare->UseText("x");
  bare->ReloadText();
  EXPECT_EQ(
      world.log->Messages(LogLevel::Warning),
      std::vector<std::string>(2, "LocalizedText module cannot find Text or TextMesh component."));
}

TEST_F(LocalizedTextTest, WithoutManagerTheTextAndTheControlsStayInert) {
  // No manager is added in this test, so the components find none when the first frame starts
  // them. The label then disables itself and keeps its scene text.
  Shown label = AddText("greeting");
  engine::GameObject& row = world.Engine().CreateGameObject("Row");
  row.AddComponent<LanguageButtonsBehaviour>();
  row.AddComponent<LanguageButtonsManager>();
  auto* link = row.AddComponent<LocalizationSceneLink>();
  Frame();

  EXPECT_FALSE(label.localized->enabled());
  EXPECT_EQ(label.text->text(), "scene");
  EXPECT_EQ(world.CountLines("LanguageButton SetText() could not attach. No Localization Manager"),
            2);
  // Without a manager the call logs an error and returns, so a scene that lacks one keeps running.
  link->ChangeLanguage("english");
  EXPECT_TRUE(world.log->Contains(LogLevel::Error, "found no Localization Manager"));
}

TEST_F(LocalizedTextTest, KeyRuleNamesTextsAfterTheirButton) {
  engine::Engine& engine = world.Engine();
  engine::GameObject& button = engine.CreateGameObject("ModulePlayButton");
  button.AddComponent<engine::Button>();
  engine::GameObject& caption = engine.CreateGameObject("Caption");
  // The parent has to be set before Reset, which takes the button's name for the caption. "TextOf
  // ModulePlayButton" then becomes the key by lower-casing it and turning the space into an
  // underscore.
  caption.transform().SetParent(&button.transform());
  caption.AddComponent<engine::RichText>();
  auto* captionText = caption.AddComponent<LocalizedText>();
  captionText->Reset();
  EXPECT_EQ(caption.name(), "TextOf ModulePlayButton");
  EXPECT_EQ(captionText->key, "textof_moduleplaybutton");

  engine::GameObject& title = engine.CreateGameObject("Module Title Line");
  // The title hangs under the caption and not directly under the button; it keeps its own name,
  // and the key is made from that.
  title.transform().SetParent(&caption.transform());
  title.AddComponent<engine::TextMesh3D>();
  auto* titleText = title.AddComponent<LocalizedText>();
  titleText->Reset();
  EXPECT_EQ(title.name(), "Module Title Line");
  EXPECT_EQ(titleText->key, "module_title_line");

  // Without a text component on the object, Reset leaves an existing key as it is.
  auto* bare = engine.CreateGameObject("No Text").AddComponent<LocalizedText>();
  bare->key = "kept";
  bare->Reset();
  EXPECT_EQ(bare->key, "kept");
}

class LanguageControlsTest : public LocalizedTextTest {
 protected:
  // A null parent leaves the button at the root of the scene.
  engine::GameObject& AddButton(const std::string& name, engine::GameObject* parent) {
    engine::GameObject& button = world.Engine().CreateGameObject(name);
    if (parent) button.transform().SetParent(&parent->transform());
    button.AddComponent<engine::Button>();
    return button;
  }
};

TEST_F(LanguageControlsTest, LanguageButtonStepsAndShowsTheLanguageUntilDisabled) {
  LocalizationManager& manager = AddManager();
  engine::GameObject& button = AddButton("LanguageButton", nullptr);
  auto* language = button.AddComponent<LanguageButtonsBehaviour>();
  engine::GameObject& label = world.Engine().CreateGameObject("Label");
  label.transform().SetParent(&button.transform());
  auto* text = label.AddComponent<engine::RichText>();
  RunUntilLoaded();
  // The manager announced German before the button had started.
  EXPECT_EQ(text->text(), "");

  // The name is announced within the call, so the caption changes without a frame in between. The
  // index goes from 1 to 0 and, with the second call, back to 1.
  language->ChangeLanguage();
  EXPECT_EQ(text->text(), "English");
  language->ChangeLanguage();
  EXPECT_EQ(text->text(), "German");
  EXPECT_EQ(manager.languageIndex, 1);

  // Disabled once, it hears no more; the manager's configured button takes over.
  language->SetEnabled(false);
  language->SetEnabled(true);
  manager.BroadcastText("Nobody");
  EXPECT_EQ(text->text(), "German");
  // A button configured on the manager is written to directly, so it shows the text although it no
  // longer listens to the announcements.
  manager.languageButton = language;
  manager.BroadcastText("Configured");
  EXPECT_EQ(text->text(), "Configured");
}

TEST_F(LanguageControlsTest, SelectionMarkerFollowsTheCurrentLanguage) {
  LocalizationManager& manager = AddManager();
  engine::GameObject& row = world.Engine().CreateGameObject("Row");
  engine::GameObject& english = AddButton("English", &row);
  // The inactive button stands between the other two, so German is second among the active buttons
  // alone. If inactive ones were counted, index 1 would fall on this button.
  engine::GameObject& disabled = AddButton("Hidden", &row);
  disabled.SetActive(false);
  engine::GameObject& german = AddButton("German", &row);
  engine::GameObject& markerObject = world.Engine().CreateGameObject("Marker");
  auto& marker = engine::RectTransform::Of(markerObject);
  // These values differ from the defaults, so the checks at the end show that changing the parent
  // keeps the marker's local position and scale.
  markerObject.transform().SetLocalPosition(engine::Vector3(5, 6, 0));
  markerObject.transform().SetLocalScale(engine::Vector3(2, 2, 2));
  auto* group = row.AddComponent<LanguageButtonsManager>();
  group->selectionMarker = &marker;

  Frame();
  EXPECT_EQ(markerObject.transform().parent(), &german.transform());
  RunUntilLoaded();

  // The marker stays on German right after the call and moves once the new language has loaded, so
  // it does not run ahead of the texts.
  manager.ChangeLanguage();
  EXPECT_EQ(markerObject.transform().parent(), &german.transform());
  ++flows;
  RunUntilLoaded();
  EXPECT_EQ(markerObject.transform().parent(), &english.transform());
  EXPECT_EQ(markerObject.transform().localPosition(), engine::Vector3(5, 6, 0));
  EXPECT_EQ(markerObject.transform().localScale(), engine::Vector3(2, 2, 2));
}

TEST_F(LanguageControlsTest, SceneLinkChoosesTheLanguageByName) {
  LocalizationManager& manager = AddManager();
  auto* link = world.Engine().CreateGameObject("Link").AddComponent<LocalizationSceneLink>();
  Shown label = AddText("greeting");
  RunUntilLoaded();

  // The lower-case name finds the language in the manager's list, here index 0, instead of
  // stepping to the next one.
  link->ChangeLanguage("english");
  ++flows;
  RunUntilLoaded();
  EXPECT_EQ(manager.languageIndex, 0);
  EXPECT_EQ(label.text->text(), "Hello");
}

}  // namespace
}  // namespace localization_test
