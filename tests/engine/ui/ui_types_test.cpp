/*
 * A menu written as JSON is loaded through the scene system and then used like a real interface,
 * which checks type registration, field values and references between objects together. The
 * fixture registers the UI types and a builder for the "Menu" scene, and the builder runs when a
 * test loads that scene. Two tests then click buttons by screen position and read the alpha of the
 * panel's canvas group, which the button's wiring changes. The last test queries the type registry
 * directly and loads no scene.
 */
#include "engine/ui/ui_types.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/transform.h"
#include "engine/engine.h"
#include "engine/reflection/instantiate.h"
#include "engine/reflection/type_registry.h"
#include "engine/scene_file/scene_file_reader.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "engine/ui/ui_system.h"

namespace {

using namespace engine;

// A screen canvas with a panel (a column with a canvas group), a button that halves the panel's
// alpha, and a toggle in a group.
constexpr const char* kMenu = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas", "fields": {"sortingOrder": 2}}], "children": [
    {"name": "Panel", "components": [
       {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-40, -40]}},
       {"type": "CanvasGroup"},
       {"type": "VerticalLayoutGroup", "fields": {"padding": {"left": 4, "top": 6}, "spacing": 3,
                                                  "childAlignment": "MiddleCenter"}}]},
    {"name": "Open", "components": [
       {"type": "RectTransform", "fields": {"anchoredPosition": [100, 0], "sizeDelta": [200, 80]}},
       {"type": "Image", "fields": {"color": [1, 0, 0, 1]}},
       {"type": "Button", "fields": {
          "onClick": [{"target": "Canvas/Panel:CanvasGroup", "operation": "SetAlpha", "argument": 0.5}]}}],
     "children": [{"name": "Label", "components": [{"type": "Text", "fields": {"text": "Open", "fontSize": 30}}]}]},
    {"name": "Choice", "components": [{"type": "ToggleGroup"},
       {"type": "Toggle", "fields": {"group": "Canvas/Choice:ToggleGroup", "isOn": true}}]}]}
]})";

class UiTypesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes before any scene is loaded, because the builder needs the types that the JSON names.
    // The registry is a single shared instance, so this call has to tolerate being repeated for
    // each test in the process.
    RegisterUiTypes(TypeRegistry::Instance());
    engine.scenes().Register("Menu", [](Engine& e, Scene& scene) {
      return BuildSceneFromJson(e, scene, kMenu, "menu.json");
    });
  }

  Engine engine;
};

TEST_F(UiTypesTest, ASceneFileBuildsAWorkingInterface) {
  // Loading returns an error text that is empty on success. The assertion stops the test before
  // the lookups below dereference objects that were not built.
  ASSERT_EQ(engine.scenes().LoadSceneNow("Menu"), "");
  engine.Tick(1.0 / 60);

  GameObject& canvas = *engine.Find("Canvas");
  GameObject& panel = canvas.transform().Find("Panel")->gameObject();
  // The anchors stretch the panel over the whole canvas and the size delta takes 40 off each
  // dimension: 1080 - 40 = 1040 and 1920 - 40 = 1880.
  EXPECT_EQ(panel.GetComponent<RectTransform>()->rect().size(), Vector2(1040, 1880));
  // The file gives only left and top, so the other two sides stay 0. Asking for the LayoutGroup
  // base type finds the vertical group.
  EXPECT_EQ(panel.GetComponent<LayoutGroup>()->padding(), (RectOffset{4, 0, 6, 0}));
  EXPECT_EQ(panel.GetComponent<LayoutGroup>()->childAlignment(), TextAnchor::MiddleCenter);
  EXPECT_EQ(canvas.transform().Find("Open/Label")->gameObject().GetComponent<Text>()->text(),
            "Open");
  GameObject& choice = canvas.transform().Find("Choice")->gameObject();
  // The group was given as a path to a component on the toggle's own object, and it must resolve
  // to that very component.
  EXPECT_EQ(choice.GetComponent<Toggle>()->group().get(), choice.GetComponent<ToggleGroup>());
  EXPECT_TRUE(choice.GetComponent<Toggle>()->isOn());

  // The button sits 100 right of the screen centre.
  EXPECT_TRUE(engine.system<UiSystem>().PointerClick({640, 960}));
  // The click ran the SetAlpha operation wired in the file with its argument 0.5.
  EXPECT_FLOAT_EQ(panel.GetComponent<CanvasGroup>()->alpha(), 0.5f);
}

TEST_F(UiTypesTest, CopiesKeepTheRectanglesAndTheWiring) {
  ASSERT_EQ(engine.scenes().LoadSceneNow("Menu"), "");
  GameObject& canvas = *engine.Find("Canvas");
  GameObject& open = canvas.transform().Find("Open")->gameObject();

  GameObject& copy = Instantiate(open, &canvas.transform());
  // The original covers x 540 to 740. Moved to -100, the copy covers 340 to 540, so the click at x
  // = 440 below can reach only the copy.
  copy.GetComponent<RectTransform>()->SetAnchoredPosition({-100, 0});

  EXPECT_EQ(copy.GetComponent<RectTransform>()->rect().size(), Vector2(200, 80));
  ASSERT_TRUE(engine.system<UiSystem>().PointerClick({440, 960}));
  // The panel lies outside the copied objects, so the copy's button must still point at the
  // original panel.
  EXPECT_FLOAT_EQ(
      canvas.transform().Find("Panel")->gameObject().GetComponent<CanvasGroup>()->alpha(), 0.5f);
}

TEST_F(UiTypesTest, ControlsAreRegisteredWithTheirOperations) {
  const TypeRegistry& r = TypeRegistry::Instance();
  // The lookup accepts a name with its namespace here and short names such as "Image" below.
  const TypeInfo* button = r.Find("engine.Button");
  ASSERT_NE(button, nullptr);
  EXPECT_NE(button->FindField("interactable"), nullptr);
  EXPECT_NE(button->FindOperation("Click"), nullptr);
  EXPECT_TRUE(button->CanCreate());
  // Graphic is registered and can be looked up, but unlike Button it cannot be created.
  EXPECT_FALSE(r.Find("Graphic")->CanCreate());
  ASSERT_EQ(r.Find("Image")->FieldsOfType("Color").size(), 1u);
  EXPECT_EQ(r.Find("Image")->FieldsOfType("Color")[0]->name(), "color");
  EXPECT_NE(r.Find("Slider")->FindField("maxValue"), nullptr);
  EXPECT_NE(r.Find("RichText")->FindField("text"), nullptr);
}

}  // namespace
