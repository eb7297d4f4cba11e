#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/engine.h"
#include "engine/events/scene_event.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "navigation/back_behaviour.h"
#include "navigation/button_click_circle.h"
#include "navigation/close_splash_screen.h"
#include "navigation/fade_ui.h"
#include "navigation/module_animations.h"
#include "navigation/open_hyperlinks.h"
#include "navigation/open_website.h"
#include "navigation/slide_panel.h"
#include "platform/capture_log_sink.h"
#include "support/recording_analytics.h"
#include "support/recording_url_opener.h"

namespace {

using engine::Vector2;
using ::testing::ElementsAre;

// A screen canvas of 360 x 640; frames are 0.1 s long.
class PanelsTest : public ::testing::Test {
 protected:
  PanelsTest() {
    engine.screen().SetResolution(360, 640);
    canvas = &engine.CreateGameObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::RectTransform& rect = engine::RectTransform::Of(*canvas);
    rect.SetSizeDelta({360, 640});
  }
  // The back stack is reset through a static call, as it is not tied to one engine; entries left
  // behind would reach the next test.
  ~PanelsTest() override { BackBehaviour::ResetForTests(); }

  // Keeps the object inactive while configure adds components and fills their fields, so that
  // activation sees the finished setup. Without a parent the object goes under the canvas.
  engine::GameObject& Build(const std::string& name,
                            const std::function<void(engine::GameObject&)>& configure,
                            engine::GameObject* parent = nullptr) {
    engine::GameObject& object = engine.CreateGameObject(name);
    object.SetActive(false);
    object.transform().SetParent(&(parent ? parent : canvas)->transform(), false);
    configure(object);
    object.SetActive(true);
    return object;
  }
  void Tick(int frames = 1) { engine.RunFrames(frames, 0.1); }

  std::shared_ptr<platform::CaptureLogSink> log = std::make_shared<platform::CaptureLogSink>();
  platform::ScopedLogSink logScope{log};
  platform::RecordingUrlOpener urls;
  platform::RecordingAnalytics analytics;
  // Declared after the two services it points to. Members are destroyed in reverse order, so the
  // services outlive the engine.
  engine::Engine engine{platform::Services{.analytics = &analytics, .urlOpener = &urls}};
  engine::GameObject* canvas = nullptr;
};

TEST_F(PanelsTest, FadesChangeTouchAtOnceAndOpacityOverTime) {
  FadeUi* fade = nullptr;
  engine::GameObject& panel = Build("Panel", [&](engine::GameObject& o) {
    o.AddComponent<engine::Image>();
    o.AddComponent<engine::CanvasGroup>();
    fade = o.AddComponent<FadeUi>();
    // 0.4 s is four frames of 0.1 s: after two the panel is still partly visible, and the fifth is
    // a spare one against rounding.
    fade->fadeTime = 0.4f;
  });
  Tick();
  fade->FadeOutThis();
  auto* group = panel.GetComponent<engine::CanvasGroup>();
  auto* image = panel.GetComponent<engine::Image>();
  // No frame has run since FadeOutThis, so a panel that is still visible already lets touches
  // through.
  EXPECT_FALSE(group->blocksRaycasts);
  EXPECT_FALSE(group->interactable);
  EXPECT_FALSE(image->raycastTarget);
  Tick(2);
  EXPECT_GT(group->alpha(), 0);
  Tick(3);
  EXPECT_FLOAT_EQ(group->alpha(), 0);
  EXPECT_FLOAT_EQ(image->color.a, 0);
  fade->FadeInThis();
  EXPECT_TRUE(group->interactable);
  Tick(5);
  EXPECT_FLOAT_EQ(group->alpha(), 1);
}

TEST_F(PanelsTest, ASidePanelSlidesInFromTheLeftAndOut) {
  SlidePanel* slide = nullptr;
  engine::GameObject& panel = Build("Side", [&](engine::GameObject& o) {
    engine::RectTransform& rect = engine::RectTransform::Of(o);
    // Anchored to the left edge of the canvas with its pivot on its own left side: x = 0 puts the
    // panel flush with the edge, and x = -280, minus its width, just outside it.
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({0, 1});
    rect.SetPivot({0, 0.5f});
    rect.SetSizeDelta({280, 0});
    o.AddComponent<engine::CanvasGroup>();
    slide = o.AddComponent<SlidePanel>();
  });
  auto* rect = panel.GetComponent<engine::RectTransform>();
  auto* group = panel.GetComponent<engine::CanvasGroup>();
  // The panel folds itself at the start, without any call to ToggleSlide.
  Tick(2);
  EXPECT_TRUE(slide->folded);
  EXPECT_FLOAT_EQ(rect->anchoredPosition().x, -280);
  EXPECT_FLOAT_EQ(group->alpha(), 0);

  slide->ToggleSlide();
  EXPECT_TRUE(group->interactable);
  EXPECT_TRUE(group->blocksRaycasts);
  EXPECT_TRUE(slide->isSliding);
  // Two frames catch the panel on its way, and the four after them are enough to finish the slide.
  Tick(2);
  EXPECT_GT(rect->anchoredPosition().x, -280);
  EXPECT_LT(rect->anchoredPosition().x, 0);
  Tick(4);
  EXPECT_FLOAT_EQ(rect->anchoredPosition().x, 0);
  EXPECT_FLOAT_EQ(group->alpha(), 1);
  EXPECT_FALSE(slide->isSliding);

  slide->ToggleSlide();
  // Touch is cut off as the panel starts to leave, not when it has gone.
  EXPECT_FALSE(group->interactable);
  Tick(6);
  EXPECT_FLOAT_EQ(rect->anchoredPosition().x, -280);

  // The folded position depends on the width. After a change of width OrientationReset moves the
  // panel to the new one, -320, without waiting for a frame; at -280 a strip of 40 would show.
  rect->SetSizeDelta({320, 0});
  slide->OrientationReset();
  EXPECT_FLOAT_EQ(rect->anchoredPosition().x, -320);
}

class SplashTest : public PanelsTest {
 protected:
  // Returns a Ref, which turns false once the object is destroyed, so a test can ask whether the
  // splash is gone; a plain pointer would dangle.
  engine::Ref<engine::GameObject> Splash(bool intro) {
    return engine::Ref<engine::GameObject>(&Build("Splash", [&](engine::GameObject& o) {
      o.AddComponent<engine::Image>()->color = engine::Color(0.1f, 0.2f, 0.3f, 0.8f);
      auto* splash = o.AddComponent<CloseSplashScreen>();
      splash->isIntroScreen = intro;
    }));
  }
  // Only the depth of the stack matters here, so the same event and object are added each time.
  void BackStackOf(int entries) {
    auto* back = engine.CreateGameObject("Back").AddComponent<BackBehaviour>();
    for (int i = 0; i < entries; ++i) back->AddToBackStack(event, *canvas);
  }
  engine::SceneEvent event;
};

TEST_F(SplashTest, ShowsThenFadesAndGoes) {
  engine::Ref<engine::GameObject> splash = Splash(true);
  auto* image = splash->GetComponent<engine::Image>();
  Tick();
  // The splash makes its image opaque, whatever alpha it was given (0.8 here), and leaves the
  // colour itself alone.
  EXPECT_FLOAT_EQ(image->color.a, 1);
  EXPECT_FLOAT_EQ(image->color.b, 0.3f);
  // Counted in frames of 0.1 s: still opaque after 15 (1.5 s), partly faded after 18 and destroyed
  // by 23.
  Tick(14);
  EXPECT_FLOAT_EQ(image->color.a, 1);
  Tick(3);
  EXPECT_GT(image->color.a, 0);
  EXPECT_LT(image->color.a, 0.8f);
  Tick(5);
  EXPECT_FALSE(splash);
}

TEST_F(SplashTest, ASplashShowsOnlyOnItsWay) {
  struct Case {
    bool intro;
    int entries;
    bool shown;
  };
  // An intro splash shows with one entry on the back stack and another splash with two; in the
  // opposite pairings the object is gone within two frames.
  for (const Case c :
       {Case{true, 1, true}, Case{true, 2, false}, Case{false, 1, false}, Case{false, 2, true}}) {
    SCOPED_TRACE(std::to_string(c.intro) + " " + std::to_string(c.entries));
    BackStackOf(c.entries);
    engine::Ref<engine::GameObject> splash = Splash(c.intro);
    Tick(2);
    EXPECT_EQ(static_cast<bool>(splash), c.shown);
    // A splash that was shown is still there and would otherwise live on into the next case. The
    // stack and its object go too, so the next BackStackOf starts counting from nothing.
    if (splash) engine.DestroyImmediate(splash.get());
    BackBehaviour::ResetForTests();
    engine.DestroyImmediate(engine.Find("Back"));
  }
}

// A card 400 wide: collapsed at 200, its content 700 tall.
class CardTest : public PanelsTest {
 protected:
  // Builds Card > Content, with Fixed > Title and Picture inside Content. The panels are handed to
  // the animation within the configure step, before the card becomes active.
  CardTest() {
    card = &Build("Card", [&](engine::GameObject& o) {
      engine::RectTransform::Of(o).SetSizeDelta({400, 300});
      o.AddComponent<engine::LayoutElement>();
      animations = o.AddComponent<ModuleAnimations>();
      engine::GameObject& content = engine.CreateGameObject("Content");
      content.transform().SetParent(&o.transform(), false);
      engine::RectTransform::Of(content).SetSizeDelta({400, 700});
      engine::GameObject& fixed = engine.CreateGameObject("Fixed");
      fixed.transform().SetParent(&content.transform(), false);
      fixed.AddComponent<engine::LayoutElement>();
      engine::GameObject& title = engine.CreateGameObject("Title");
      title.transform().SetParent(&fixed.transform(), false);
      engine::RectTransform::Of(title).SetSizeDelta({400, 40});
      engine::RectTransform::Of(title).SetAnchoredPosition({5, 0});
      engine::GameObject& picture = engine.CreateGameObject("Picture");
      picture.transform().SetParent(&content.transform(), false);
      picture.AddComponent<engine::Image>()->color.a = 0.25f;
      animations->contentPanel = &engine::RectTransform::Of(content);
      animations->fixedPanel = &engine::RectTransform::Of(fixed);
      animations->datasetTitle = &engine::RectTransform::Of(title);
      animations->datasetImage = picture.GetComponent<engine::Image>();
    });
  }
  // Reads the height the card asks of its layout, which is the value the animation drives, not the
  // size of its rectangle.
  float Height() const { return card->GetComponent<engine::LayoutElement>()->preferredHeight(); }

  engine::GameObject* card = nullptr;
  ModuleAnimations* animations = nullptr;
};

TEST_F(CardTest, ExpandsInOneSecondAtSpeed500AndCollapsesAgain) {
  Tick();
  EXPECT_FLOAT_EQ(Height(), 200);
  animations->Expand(500);
  EXPECT_TRUE(animations->isExpanding);
  // The first step is taken at once.
  Tick(4);
  // Each step adds 500 x 0.1 = 50. One step at once and four by frames give 200 + 5 x 50 = 450.
  EXPECT_NEAR(Height(), 450, 1);
  Tick(6);
  EXPECT_FLOAT_EQ(Height(), 700);
  EXPECT_FALSE(animations->isExpanding);
  // Only the title's height on the card changes; its x of 5 is kept.
  EXPECT_FLOAT_EQ(animations->datasetTitle->anchoredPosition().y, -120);
  EXPECT_FLOAT_EQ(animations->datasetTitle->anchoredPosition().x, 5);
  EXPECT_FLOAT_EQ(animations->datasetImage->color.a, 1);
  // Called on an expanded card, Expand collapses it. The way back is 500 again, ten steps, and the
  // picture returns to the alpha of 0.25 it started with.
  animations->Expand(500);
  Tick(11);
  EXPECT_FLOAT_EQ(Height(), 200);
  EXPECT_FLOAT_EQ(animations->datasetImage->color.a, 0.25f);
}

TEST_F(CardTest, WithoutItsPanelsTheCardWarns) {
  // Taken away before the first frame. The exact match below allows one warning in all, although a
  // frame and two calls to Expand follow.
  animations->contentPanel = nullptr;
  Tick();
  animations->Expand(500);
  animations->Expand(500);
  // Marked as calculated all the same: warned once.
  EXPECT_THAT(log->Messages(platform::LogLevel::Warning),
              ElementsAre("Please add the necessary panels to make possible the calculation."));
}

TEST_F(PanelsTest, ARippleAppearsWhereTheButtonWasTouched) {
  engine::Image* ripple = nullptr;
  engine::GameObject& button = Build("Button", [&](engine::GameObject& o) {
    o.AddComponent<engine::Button>();
    engine::GameObject& circle = engine.CreateGameObject("Ripple");
    circle.transform().SetParent(&o.transform(), false);
    ripple = circle.AddComponent<engine::Image>();
    ripple->color.a = 0;
    circle.AddComponent<ButtonClickCircle>();
  });
  Tick();
  // No finger: no ripple.
  button.GetComponent<engine::Button>()->Click();
  Tick();
  EXPECT_FLOAT_EQ(ripple->color.a, 0);

  // The finger is never lifted, so the second click further down finds a touch as well. The frame
  // after it lets the input arrive before the button is clicked.
  engine.input().BeginTouch(0, {100, 200});
  Tick();
  button.GetComponent<engine::Button>()->Click();
  Tick();
  EXPECT_EQ(ripple->transform().position().x, 100);
  EXPECT_EQ(ripple->transform().position().y, 200);
  EXPECT_GT(ripple->color.a, 0);
  // By the fourth frame after the click the ripple has run out: transparent, and grown to twice
  // its size.
  Tick(3);
  EXPECT_FLOAT_EQ(ripple->color.a, 0);
  EXPECT_FLOAT_EQ(ripple->transform().localScale().x, 2);
  // The second touch replays the same ripple from its start.
  button.GetComponent<engine::Button>()->Click();
  Tick();
  EXPECT_GT(ripple->color.a, 0);
  EXPECT_LT(ripple->transform().localScale().x, 2);
}

// A rich text of two links on the canvas, font size 20: characters 10 wide, the line from y 200
// down to 176 with the text's lower-left corner at (100, 100).
class LinksTest : public PanelsTest {
 protected:
  // From x = 100 with 10 per character, "web" covers 100 to 130, the space 130 to 140 and "menu"
  // 140 to 180. Hence the touches at x 115 and 155, with y 190 inside the line, while (300, 120)
  // lies beside and below the text.
  LinksTest() {
    label = &Build("Label", [&](engine::GameObject& o) {
      engine::RectTransform& rect = engine::RectTransform::Of(o);
      rect.SetAnchorMin({0, 0});
      rect.SetAnchorMax({0, 0});
      rect.SetPivot({0, 0});
      rect.SetSizeDelta({400, 100});
      rect.SetAnchoredPosition({100, 100});
      auto* text = o.AddComponent<engine::RichText>();
      text->SetFontSize(20);
      text->SetText(
          R"(<link="https://orvanta.app/a">web</link> <link="menu://projects-panel">menu</link>)");
      links = o.AddComponent<OpenHyperlinks>();
    });
    // The menu link knows these buttons only by name, so they need no place on the canvas. Each
    // click is recorded in the order it happens.
    for (const char* name : {"Menu Button", "Other Projects Button"}) {
      engine::GameObject& b = engine.CreateGameObject(name);
      b.AddComponent<engine::Button>()->onClick.AddListener(
          [this, name] { clicks.push_back(name); });
    }
    links->noLinkClicked.AddListener([this] { clicks.push_back("none"); });
    // One frame lets the text be laid out before a touch is compared with it.
    Tick();
  }
  // Calls the handler directly, so no button or raycast comes between the touch and the text.
  void Touch(Vector2 at) { links->OnPointerDown({.position = at}); }

  engine::GameObject* label = nullptr;
  OpenHyperlinks* links = nullptr;
  std::vector<std::string> clicks;
};

TEST_F(LinksTest, AWebLinkOpensTheBrowserAndIsReported) {
  Touch({115, 190});
  EXPECT_THAT(urls.OpenedUrls(), ElementsAre("https://orvanta.app/a"));
  ASSERT_EQ(analytics.Events().size(), 1u);
  EXPECT_EQ(analytics.Events()[0].name, "open_website");
  EXPECT_EQ(analytics.Events()[0].parameters.at("url"), "https://orvanta.app/a");
  // A web link presses no menu button and does not count as a touch beside the links.
  EXPECT_TRUE(clicks.empty());
}

TEST_F(LinksTest, TheMenuLinkPressesTheTwoMenuButtonsAndATouchBesideRaisesNoLink) {
  Touch({155, 190});
  EXPECT_THAT(clicks, ElementsAre("Menu Button", "Other Projects Button"));
  EXPECT_TRUE(urls.OpenedUrls().empty());
  Touch({300, 120});
  // The list keeps the earlier clicks, so the second touch has added "none" and nothing else.
  EXPECT_THAT(clicks, ElementsAre("Menu Button", "Other Projects Button", "none"));
}

TEST_F(PanelsTest, AWebsiteControlOpensItsAddressAndIgnoresAnEmptyOne) {
  auto* website = engine.CreateGameObject("Site").AddComponent<OpenWebsite>();
  // No address has been set yet. Three calls follow one another, but the list at the end holds two
  // entries, so this one must open nothing.
  website->OpenURL();
  website->urlString = "https://orvanta.app/modules/recipes";
  website->OpenURL();
  // The argument has no influence: the store address opened is the class's own constant.
  website->OpenStoreLinks("ignored");
  EXPECT_THAT(urls.OpenedUrls(),
              ElementsAre("https://orvanta.app/modules/recipes", OpenWebsite::PLAYSTORELINK));
}

}  // namespace
