// Palettes chosen by name recolour every Colourise object's colourable components.
#include <gtest/gtest.h>

#include "effects/colour/colour_manager.h"
#include "effects/colour/colourise.h"
#include "effects/colour/option_controller.h"
#include "effects/effects_types.h"
#include "engine/core/game_object.h"
#include "engine/engine.h"
#include "engine/reflection/type_registry.h"
#include "engine/render/render_types.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_types.h"
#include "platform/capture_log_sink.h"

namespace effects_test {
namespace {

using Mossgrove::Components::Colour::Colourise;
using Mossgrove::Components::Colour::ColouriseComponent;
using Mossgrove::Components::Colour::ColourManager;
using Mossgrove::Components::Colour::Palette;

// The colours are all different, so a component's colour tells which palette and which index it
// came from.
const engine::Color kNavy{0.1f, 0.2f, 0.6f, 1.f};
const engine::Color kSky{0.4f, 0.7f, 1.f, 1.f};
const engine::Color kIce{0.9f, 0.95f, 1.f, 1.f};
const engine::Color kBrick{0.7f, 0.2f, 0.1f, 1.f};
const engine::Color kRose{1.f, 0.6f, 0.6f, 1.f};

class ColourPaletteTest : public ::testing::Test {
 protected:
  // Registration comes first because entries refer to component kinds by type name, such as
  // engine.Image. The registry is shared by all tests in the process, so registering the same
  // types again must be accepted.
  ColourPaletteTest() {
    engine::TypeRegistry& registry = engine::TypeRegistry::Instance();
    engine::RegisterRenderTypes(registry);
    engine::RegisterUiTypes(registry);
    RegisterEffectsTypes(registry);
    engine::GameObject& object = engine_.CreateGameObject("Colour manager");
    // The manager becomes active only once it has its palettes. Blue is flagged as the selected
    // one. Red has one colour fewer, which lets the tests push an index out of range.
    object.SetActive(false);
    manager_ = object.AddComponent<ColourManager>();
    manager_->Palettes = {Palette("Blue", true, {kNavy, kSky, kIce}),
                          Palette("Red", false, {kBrick, kRose})};
    object.SetActive(true);
  }

  // An object with an image and a text, coloured by the given indices (none: scanned).
  engine::GameObject& Themed(const char* name, std::vector<ColouriseComponent> entries = {}) {
    // The image is added before the text, and a scan lists its entries in that order. The object
    // stays inactive until the entries are set, so that the Colourise starts with them.
    engine::GameObject& object = engine_.CreateGameObject(name);
    object.SetActive(false);
    object.AddComponent<engine::Image>();
    object.AddComponent<engine::Text>();
    object.AddComponent<Colourise>()->ColouriseComponents = std::move(entries);
    object.SetActive(true);
    return object;
  }
  // Reads the first image on the object; the object must have one, as there is no null check.
  static engine::Color ImageColour(const engine::GameObject& object) {
    return object.GetComponent<engine::Image>()->color;
  }
  static engine::Color TextColour(const engine::GameObject& object) {
    return object.GetComponent<engine::Text>()->color;
  }
  // Builds the names a scan would give: for "Image" they are "Image.Color", "engine.Image" and
  // "Image".
  static ColouriseComponent Entry(const char* kind, int index) {
    ColouriseComponent entry(std::string(kind) + ".Color", std::string("engine.") + kind, kind);
    entry.ColourIndex = index;
    return entry;
  }

  std::shared_ptr<platform::CaptureLogSink> log_ = std::make_shared<platform::CaptureLogSink>();
  platform::ScopedLogSink scope_{log_};
  engine::Engine engine_;
  // Set in the constructor and owned by the engine; it dangles once a test destroys the manager's
  // object.
  ColourManager* manager_;
};

// A scanned object gets one entry per colourable kind (named after the kind and the colour
// type), a second component of a kind adds none, and the Colourise itself none.
TEST_F(ColourPaletteTest, ScanningMakesOneEntryPerColourableKind) {
  engine::GameObject& object = Themed("Badge");
  object.AddComponent<engine::Image>();
  auto& colourise = *object.GetComponent<Colourise>();
  // Scans again now that there is a second image: three components can be coloured, but only two
  // entries may come out.
  colourise.SaveComponents(colourise.ScanForComponents());
  ASSERT_EQ(colourise.ColouriseComponents.size(), 2u);
  EXPECT_EQ(colourise.ColouriseComponents[0].Name, "Image.Color");
  EXPECT_EQ(colourise.ColouriseComponents[0].BaseName, "Image");
  EXPECT_EQ(colourise.ColouriseComponents[1].Name, "Text.Color");
  // Nothing was selected by hand, so the palette is the one flagged at the start, and new entries
  // take its first colour.
  EXPECT_EQ(colourise.Palette, "Blue");
  EXPECT_EQ(ImageColour(object), kNavy);
  EXPECT_EQ(TextColour(object), kNavy);
}

// Choosing a palette recolours every object at once, each component by its own index; an index
// outside the palette is pulled to the last colour and kept.
TEST_F(ColourPaletteTest, SelectingAPaletteRecoloursEveryObjectByItsIndices) {
  engine::GameObject& title = Themed("Title", {Entry("Image", 1), Entry("Text", 2)});
  // Both indices lie outside Blue's range of 0 to 2, one above it and one below.
  engine::GameObject& badge = Themed("Badge", {Entry("Image", 5), Entry("Text", -1)});
  // Entries prepared in the scene wait for a selection.
  EXPECT_EQ(ImageColour(title), engine::Color::white());
  manager_->SelectPalette("Blue");
  EXPECT_EQ(ImageColour(title), kSky);
  EXPECT_EQ(TextColour(title), kIce);
  EXPECT_EQ(ImageColour(badge), kIce);
  EXPECT_EQ(badge.GetComponent<Colourise>()->ColouriseComponents[0].ColourIndex, 2);
  // An index of -1 also goes to the last colour, 2, and not to the first.
  EXPECT_EQ(badge.GetComponent<Colourise>()->ColouriseComponents[1].ColourIndex, 2);

  manager_->SelectPalette("Red");
  EXPECT_EQ(manager_->SelectedPaletteIndex(), 1);
  // The public field has to follow the selection just as the method does.
  EXPECT_EQ(manager_->SelectedPaletteIdx, 1);
  EXPECT_EQ(ImageColour(title), kRose);
  EXPECT_EQ(TextColour(title), kRose);  // index 2 of two colours
  EXPECT_EQ(ImageColour(badge), kRose);
  // The corrected index replaces the old one: the text went from 2 to 1 under Red, and a later
  // switch back to Blue would start from 1.
  EXPECT_EQ(title.GetComponent<Colourise>()->ColouriseComponents[1].ColourIndex, 1);
}

TEST_F(ColourPaletteTest, SelectingTheSameNameAppliesAgainAndAnUnknownNameSelectsNone) {
  engine::GameObject& title = Themed("Title", {Entry("Image", 0)});
  int notified = 0;
  manager_->StartListening([&] { ++notified; });
  // A colour from outside the palette shows whether selecting Blue, which is already selected,
  // really paints again.
  title.GetComponent<engine::Image>()->color = engine::Color::black();
  manager_->SelectPalette("Blue");
  EXPECT_EQ(notified, 1);
  EXPECT_EQ(ImageColour(title), kNavy);

  // Names are matched with case, so "blue" is unknown. Listeners are still told, and the selection
  // becomes empty: index -1, no palette and an empty name.
  manager_->SelectPalette("blue");
  EXPECT_EQ(notified, 2);
  EXPECT_EQ(manager_->SelectedPaletteIndex(), -1);
  EXPECT_EQ(manager_->SelectedPalette(), nullptr);
  EXPECT_EQ(manager_->SelectedPaletteName(), "");
}

TEST_F(ColourPaletteTest, EntriesOfKindsNoLongerOnTheObjectAreDropped) {
  // The object has an image and a text but no sprite renderer, so one entry has no component and
  // one component has no entry.
  engine::GameObject& object = Themed("Title", {Entry("Image", 1), Entry("SpriteRenderer", 0)});
  auto& colourise = *object.GetComponent<Colourise>();
  colourise.SaveComponents(colourise.ScanForComponents());
  // The count is 2 before and after, since one entry is dropped and one added; the names below
  // show the difference.
  ASSERT_EQ(colourise.ColouriseComponents.size(), 2u);
  EXPECT_EQ(colourise.ColouriseComponents[0].Name, "Image.Color");
  // Rescanning keeps the index of an entry whose kind is still there and does not reset it to 0.
  EXPECT_EQ(colourise.ColouriseComponents[0].ColourIndex, 1);  // kept
  EXPECT_EQ(colourise.ColouriseComponents[1].Name, "Text.Color");
}

TEST_F(ColourPaletteTest, MissingManagersAndPalettesAreReported) {
  manager_->Palettes.clear();
  EXPECT_EQ(manager_->SelectedPaletteIndex(), -1);
  // Selecting with no palettes at all logs an error and goes on.
  manager_->SelectPalette("Blue");
  EXPECT_TRUE(log_->Contains(platform::LogLevel::Error, "Please add a Palette to Colour Manager."));

  engine::GameObject& second = engine_.CreateGameObject("Second manager");
  second.AddComponent<ColourManager>();
  // The extra manager is gone after a frame, and the first one stays the instance.
  engine_.RunFrames(1);
  EXPECT_EQ(ColourManager::Instance(), manager_);
  EXPECT_EQ(engine_.FindObjectsOfType<ColourManager>().size(), 1u);

  engine::Destroy(&manager_->gameObject());
  engine_.RunFrames(1);
  // With no manager left, activating a Colourise object is enough to log the error.
  Themed("Orphan");
  EXPECT_TRUE(log_->Contains(platform::LogLevel::Error, "Please add one Colour Manager."));
}

// The option control: the selected palette's toggle is switched on at start; a toggle switched
// on selects its palette, and with several on the last in the order Blue, Red, Green, Yellow
// wins.
TEST_F(ColourPaletteTest, TheOptionControlSelectsByToggleName) {
  manager_->Palettes.push_back(Palette("Green", false, {kSky}));
  manager_->Palettes.push_back(Palette("Yellow", false, {kIce}));
  engine::GameObject& themed = Themed("Title", {Entry("Image", 0)});
  engine::GameObject& control = engine_.CreateGameObject("Options");
  // The control stays inactive until its four toggles are assigned, because it uses them when it
  // starts.
  control.SetActive(false);
  auto* options = control.AddComponent<OptionController>();
  std::vector<engine::Toggle*> toggles;
  // The objects carry the names of the palettes, which the selection depends on.
  for (const char* name : {"Blue", "Red", "Green", "Yellow"}) {
    engine::GameObject& object = engine_.CreateGameObject(name);
    object.transform().SetParent(&control.transform(), false);
    toggles.push_back(object.AddComponent<engine::Toggle>());
  }
  options->Blue = toggles[0];
  options->Red = toggles[1];
  options->Green = toggles[2];
  options->Yellow = toggles[3];
  control.SetActive(true);
  // The control starts within this frame and switches on Blue, the palette the manager has
  // selected.
  engine_.RunFrames(1);
  EXPECT_TRUE(toggles[0]->isOn());
  EXPECT_FALSE(toggles[1]->isOn());

  toggles[0]->SetIsOn(false);
  toggles[3]->SetIsOn(true);
  // The test calls this itself after changing toggles, since nothing here connects them to the
  // control.
  options->OnOptionChanged();
  EXPECT_EQ(manager_->SelectedPaletteName(), "Yellow");
  EXPECT_EQ(ImageColour(themed), kIce);
  // Red and Yellow are now both on; Yellow comes later in the order, so the selection does not
  // change.
  toggles[1]->SetIsOn(true);
  options->OnOptionChanged();
  EXPECT_EQ(manager_->SelectedPaletteName(), "Yellow");
  toggles[3]->SetIsOn(false);
  options->OnOptionChanged();
  // With Yellow off only Red is left, and index 0 of Red is brick.
  EXPECT_EQ(ImageColour(themed), kBrick);
}

}  // namespace
}  // namespace effects_test
