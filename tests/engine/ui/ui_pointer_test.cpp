/*
 * Clicks, touches and mouse taps are sent through the UI system against a small scene, and the
 * tests check which object reacts. UiScene builds two overlapping buttons whose listeners count
 * into `clicks`, so a test acts on the scene, sends a pointer event and then reads that map.
 * ClickRouting runs one such click over a table of scene changes, while the UiPointerTest cases
 * cover raycast order, press and release across frames, logging and screen scaling. Input given to
 * `engine.input()` is acted on when a frame runs, whereas calls on `ui()` take effect at once.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/transform.h"
#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "platform/capture_log_sink.h"

namespace {

using namespace engine;

// Records the pointer events its object receives.
class PointerRecorder : public Component, public PointerDownHandler, public PointerUpHandler {
 public:
  explicit PointerRecorder(std::vector<std::string>& journal) : journal_(journal) {}
  void OnPointerDown(const PointerEventData& p) override {
    journal_.push_back("down " + Where(p.position));
  }
  void OnPointerUp(const PointerEventData& p) override {
    // pressPosition still holds the point of the matching down, so a press at (540, 960) released
    // at (100, 100) reads "up 100,100 from 540,960".
    journal_.push_back("up " + Where(p.position) + " from " + Where(p.pressPosition));
  }

 private:
  // Coordinates are cut to whole numbers so that journal entries can be compared as exact text.
  static std::string Where(Vector2 v) {
    return std::to_string(int(v.x)) + "," + std::to_string(int(v.y));
  }
  // Held by reference, so the journal must outlive the last event delivered to this component.
  std::vector<std::string>& journal_;
};

// On the default 1080 x 1920 screen: a large "back" button and, drawn over its centre, a small
// "front" button 200 x 100 centred at (540, 960).
class UiScene {
 public:
  UiScene() {
    canvas = canvasObject.AddComponent<Canvas>();
    // "back" is made first and "front" second, and the later sibling is drawn on top. In screen
    // units "back" covers x 40 to 1040 and y 460 to 1460, and "front" covers x 440 to 640 and y
    // 910 to 1010.
    MakeButton("back", {540, 960}, {1000, 1000});
    MakeButton("front", {540, 960}, {200, 100});
  }

  // An element of the canvas (or of `parent`) centred at `centre`, measured from the parent's
  // lower-left corner.
  GameObject& Element(const char* name, Vector2 centre, Vector2 size,
                      GameObject* parent = nullptr) {
    GameObject& o = engine.CreateGameObject(name);
    o.transform().SetParent(&(parent ? *parent : canvasObject).transform(), false);
    RectTransform& rect = RectTransform::Of(o);
    // With both anchors on the parent's lower-left corner, the size delta is the element's full
    // size and the anchored position is measured from that corner.
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({0, 0});
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(centre);
    // The image is what a raycast hits, so even an element without a button can catch a click.
    o.AddComponent<Image>();
    return o;
  }

  Button& MakeButton(const char* name, Vector2 centre, Vector2 size, GameObject* parent = nullptr) {
    GameObject& o = Element(name, centre, size, parent);
    auto* button = o.AddComponent<Button>();
    // The listener keeps the `name` pointer, so callers must pass text that outlives the scene,
    // such as a literal. The map entry appears on the first click, which leaves a button that was
    // not clicked without a key.
    button->onClick.AddListener([this, name] { clicks[name]++; });
    return *button;
  }

  // The result of Find is dereferenced unchecked, so `name` must belong to an object that exists.
  GameObject& Object(const char* name) { return *engine.Find(name); }
  Canvas& AnotherCanvas(int sortingOrder, RenderMode mode = RenderMode::ScreenSpaceOverlay) {
    GameObject& o = engine.CreateGameObject("other canvas");
    auto* c = o.AddComponent<Canvas>();
    c->renderMode = mode;
    c->sortingOrder = sortingOrder;
    return *c;
  }
  UiSystem& ui() { return engine.system<UiSystem>(); }

  // Declared before canvasObject because members are initialised in this order and that reference
  // is created by the engine.
  Engine engine;
  GameObject& canvasObject = engine.CreateGameObject("canvas");
  Canvas* canvas = nullptr;
  std::map<std::string, int> clicks;
};

class UiPointerTest : public ::testing::Test, public UiScene {};

struct ClickCase {
  // Also used as the test's name suffix, so it must be unique and hold just letters, digits and
  // underscores.
  const char* name;
  std::function<void(UiScene&)> setup;
  Vector2 point;
  const char* clicked;  // "" for none
};

// Lets the test framework print a failing case by its name instead of as raw bytes.
std::ostream& operator<<(std::ostream& out, const ClickCase& c) { return out << c.name; }

class ClickRouting : public ::testing::TestWithParam<ClickCase>, public UiScene {};

// No frame runs between the setup and the click, so a change such as disabling the canvas has to
// count immediately. Comparing the whole map also catches a second button being clicked or one
// button being clicked twice.
TEST_P(ClickRouting, ReachesTheTopMostButton) {
  GetParam().setup(*this);
  ui().PointerClick(GetParam().point);

  std::map<std::string, int> expected;
  if (*GetParam().clicked) expected[GetParam().clicked] = 1;
  EXPECT_EQ(clicks, expected);
}

const Vector2 kCentre{540, 960};

// An object that is hit but cannot act still uses up the click, which gives an empty result. The
// click reaches "back" only when "front" is no longer hit at all. The point (690, 960) lies 50 to
// the right of the front button's edge.
INSTANTIATE_TEST_SUITE_P(
    Ui, ClickRouting,
    ::testing::Values(
        ClickCase{"front_button_takes_the_click", [](UiScene&) {}, kCentre, "front"},
        ClickCase{"beside_the_front_reaches_the_back", [](UiScene&) {}, {690, 960}, "back"},
        ClickCase{"outside_everything", [](UiScene&) {}, {10, 10}, ""},
        ClickCase{
            "not_interactable_catches_the_click_and_ignores_it",
            [](UiScene& t) { t.Object("front").GetComponent<Button>()->interactable = false; },
            kCentre, ""},
        ClickCase{
            "group_not_interactable",
            [](UiScene& t) { t.Object("front").AddComponent<CanvasGroup>()->interactable = false; },
            kCentre, ""},
        ClickCase{"group_not_blocking_lets_the_click_through",
                  [](UiScene& t) {
                    t.Object("front").AddComponent<CanvasGroup>()->blocksRaycasts = false;
                  },
                  kCentre, "back"},
        ClickCase{
            "image_not_a_raycast_target_lets_the_click_through",
            [](UiScene& t) { t.Object("front").GetComponent<Image>()->raycastTarget = false; },
            kCentre, "back"},
        ClickCase{"an_image_drawn_over_blocks",
                  [](UiScene& t) {
                    // The cover is a sibling of the buttons with no click handler of its own. The
                    // click stops there, because it is not handed on to whatever lies beneath.
                    t.Element("cover", kCentre, {50, 50});
                  },
                  kCentre, ""},
        ClickCase{"a_faded_panel_that_lets_touches_through",
                  [](UiScene& t) {
                    auto* group =
                        t.Element("faded panel", kCentre, {1080, 1920}).AddComponent<CanvasGroup>();
                    // Alpha is not what lets the click through; the next line does that. The
                    // transparent panel in the following case has the same alpha and still blocks.
                    group->SetAlpha(0.f);
                    group->blocksRaycasts = false;
                  },
                  kCentre, "front"},
        ClickCase{"a_transparent_panel_that_blocks",
                  [](UiScene& t) {
                    t.Element("blocking panel", kCentre, {1080, 1920})
                        .AddComponent<CanvasGroup>()
                        ->SetAlpha(0.f);
                  },
                  kCentre, ""},
        ClickCase{"a_label_inside_the_button_passes_to_the_button",
                  [](UiScene& t) {
                    // The position is relative to the button, whose lower-left corner is at (440,
                    // 910), so the label's centre lands on (540, 960). Being a child of the
                    // button, it passes the click up to its parent, unlike the cover above.
                    t.Element("label", {100, 50}, {50, 50}, &t.Object("front"));
                  },
                  kCentre, "front"},
        ClickCase{"inactive_button_is_not_there",
                  [](UiScene& t) { t.Object("front").SetActive(false); }, kCentre, "back"},
        ClickCase{"disabled_canvas_hides_its_tree", [](UiScene& t) { t.canvas->SetEnabled(false); },
                  kCentre, ""},
        ClickCase{"higher_sorting_order_draws_on_top",
                  [](UiScene& t) {
                    // The scene's own canvas keeps its default sorting order, which has to lie
                    // below 1 here and above -1 in the next case.
                    Canvas& top = t.AnotherCanvas(1);
                    t.MakeButton("top", kCentre, {10, 10}, &top.gameObject());
                  },
                  kCentre, "top"},
        ClickCase{"lower_sorting_order_stays_below_even_when_made_later",
                  [](UiScene& t) {
                    Canvas& under = t.AnotherCanvas(-1);
                    t.MakeButton("under", kCentre, {10, 10}, &under.gameObject());
                  },
                  kCentre, "front"},
        ClickCase{"world_space_canvases_take_no_screen_taps",
                  [](UiScene& t) {
                    // Both the high sorting order and the huge button over the click point would
                    // favour this canvas, so the render mode alone keeps it from taking the tap.
                    Canvas& world = t.AnotherCanvas(5, RenderMode::WorldSpace);
                    world.gameObject().transform().SetLocalPosition({540, 960, 0});
                    t.MakeButton("world", {0, 0}, {4000, 4000}, &world.gameObject());
                  },
                  kCentre, "front"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiPointerTest, RaycastReportsTheGraphicsTopMostFirst) {
  const auto hits = ui().RaycastAll(kCentre);
  // Stops the test here on a wrong count, since the lines below index into the list.
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0]->name(), "front");
  EXPECT_EQ(hits[1]->name(), "back");
  EXPECT_EQ(ui().RaycastUi({5, 5}), nullptr);
}

TEST_F(UiPointerTest, ATouchReleasedOverTheButtonClicksIt) {
  // The press is handled in a frame of its own, which shows that the click comes with the release
  // and not with the press.
  engine.input().BeginTouch(0, kCentre);
  engine.Tick(1.0 / 60);
  EXPECT_TRUE(clicks.empty());
  engine.input().EndTouch(0);
  engine.Tick(1.0 / 60);
  EXPECT_EQ(clicks["front"], 1);
}

// Press and release are both waiting when the single frame runs, so neither may be lost or hide
// the other.
TEST_F(UiPointerTest, ATapWithinOneFrameClicks) {
  engine.input().BeginTouch(3, kCentre);
  engine.input().EndTouch(3);
  engine.Tick(1.0 / 60);
  EXPECT_EQ(clicks["front"], 1);
}

// A click needs the release to be over the object that was pressed, so neither button counts one
// here.
TEST_F(UiPointerTest, ATouchDraggedOffTheButtonDoesNotClick) {
  engine.input().BeginTouch(0, kCentre);
  engine.Tick(1.0 / 60);
  engine.input().MoveTouch(0, {700, 960});  // still over "back", but not the button pressed
  engine.input().EndTouch(0);
  engine.Tick(1.0 / 60);
  EXPECT_TRUE(clicks.empty());
}

TEST_F(UiPointerTest, TheMouseButtonClicksToo) {
  engine.input().MoveMouse(kCentre);
  engine.input().TapKey(KeyCode::Mouse0);
  engine.RunFrames(2);
  EXPECT_EQ(clicks["front"], 1);
}

TEST_F(UiPointerTest, PointerUpGoesToTheObjectThatTookTheDown) {
  std::vector<std::string> journal;
  Object("front").AddComponent<PointerRecorder>(journal);

  // The id 7 ties the release to this press. The release is delivered to the pressed object
  // wherever the pointer is, but being off the button it makes no click.
  EXPECT_TRUE(ui().PointerDown(kCentre, 7));
  EXPECT_TRUE(ui().PointerUp({100, 100}, 7));  // released outside everything

  EXPECT_EQ(journal, (std::vector<std::string>{"down 540,960", "up 100,100 from 540,960"}));
  EXPECT_TRUE(clicks.empty());
  EXPECT_FALSE(ui().PointerUp(kCentre, 7));  // that press is over
}

TEST_F(UiPointerTest, ScriptedClickOfAButtonThatIsNotInteractableIsLogged) {
  auto sink = std::make_shared<platform::CaptureLogSink>();
  // Log output goes to `sink` while `scoped` lives, and the shared pointer lets the test read it
  // afterwards.
  platform::ScopedLogSink scoped(sink);
  Button& front = *Object("front").GetComponent<Button>();

  // The first call shows that a scripted click normally counts; the second must leave the count at
  // 1 and write the log line.
  front.Click();
  front.interactable = false;
  front.Click();

  EXPECT_EQ(clicks["front"], 1);
  EXPECT_TRUE(sink->Contains(platform::LogLevel::Info,
                             "Button 'front' is not interactable; the click is ignored"));
}

TEST_F(UiPointerTest, ScreenCanvasesFollowTheScreenAndTheScaler) {
  RectTransform& rect = *canvasObject.GetComponent<RectTransform>();
  EXPECT_EQ(rect.rect().size(), Vector2(1080, 1920));

  // Twice the pixels at a scale factor of 2 gives 2160 / 2 by 3840 / 2, so the canvas still
  // measures 1080 x 1920 in its own units.
  engine.screen().SetResolution(2160, 3840);
  canvas->SetScaleFactor(2.f);
  engine.Tick(1.0 / 60);

  EXPECT_EQ(rect.rect().size(), Vector2(1080, 1920));
  // The button keeps its place in canvas units, so on screen it moved to twice the coordinates.
  EXPECT_EQ(ui().RaycastUi({1080, 1920})->name(), "front");
}

}  // namespace
