/*
 * Checks how toasts compete for the screen by priority, and how temporary toasts are built from a
 * template, shown and destroyed. ToastTest starts a manager that is given the show and hide events
 * of toasts A, B and C; a test adds toasts with those names, fires the events by name and reads
 * the resulting status. TempToastTest builds on that with a switched-off template and a generator,
 * so its toasts come from copies of the template. The clock moves through Tick, by 0.5 s a frame,
 * so events fired without a tick between them fall in the same frame.
 */
#include "guide/toast_guide_element.h"

#include <gtest/gtest.h>

#include "engine/reflection/instantiate.h"
#include "engine/reflection/type_registry.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_types.h"
#include "guide/call_from_code_trigger.h"
#include "guide/guide_types.h"
#include "guide/temp_toast_generator.h"
#include "guide/temp_toast_guide_element.h"
#include "guide/time_delay_trigger.h"
#include "guide_fixture.h"

namespace {

using guide_test::GuideFixture;

class ToastTest : public GuideFixture {
 protected:
  // AddManager runs this callback while the manager's object is still switched off, so the event
  // names are in place before the manager is enabled.
  ToastTest() {
    manager = AddManager([](GuideManager& m) {
      m.SetTriggerElementNames({"A_Show", "A_Hide", "B_Show", "B_Hide", "C_Show", "C_Hide"});
    });
  }
  // The name doubles as the prefix of the events: Toast("A", 3) shows on "A_Show" and hides on
  // "A_Hide". The priority is set before the object is switched on.
  ToastGuideElement* Toast(const std::string& name, int priority) {
    return AddElement<ToastGuideElement>(
        name, name + "_Show", name + "_Hide",
        [priority](ToastGuideElement& t) { t.priority = priority; });
  }
  // The manager collects the scene's guide objects once the elements are there.
  void Collect() { manager->PopulateGuideElementsList(); }

  GuideManager* manager = nullptr;
};

// B at 5 outranks A at 3, so the one event B_Show has to change both toasts, with no tick in
// between.
TEST_F(ToastTest, AHigherPriorityHidesTheShownLowerOne) {
  ToastGuideElement* low = Toast("A", 3);
  ToastGuideElement* high = Toast("B", 5);
  Collect();
  GuideManager::TriggerEvent("A_Show");
  GuideManager::TriggerEvent("B_Show");
  EXPECT_EQ(low->status, ElementStatus::Hidden);
  EXPECT_EQ(high->status, ElementStatus::Shown);
}

TEST_F(ToastTest, AnEqualOrHigherShownElementKeepsTheToastAway) {
  // Against a toast of priority 5, 5 is the tie and 7 the clear loss; a tie goes to the element
  // already showing.
  for (int priority : {5, 7}) {
    SCOPED_TRACE(priority);
    manager->debugEvents = false;
    ToastGuideElement* shown = Toast("A", priority);
    ToastGuideElement* toast = Toast("B", 5);
    Collect();
    GuideManager::TriggerEvent("A_Show");
    GuideManager::TriggerEvent("B_Show");
    EXPECT_EQ(shown->status, ElementStatus::Shown);
    EXPECT_EQ(toast->status, ElementStatus::Hidden);
    EXPECT_TRUE(log->Contains("The toastElement: Bhas lower or equal prio than another SHOWINGA"));
    // Both objects go at once, so the next pass can reuse the names A and B without the old pair
    // still around.
    engine->DestroyImmediate(&shown->gameObject());
    engine->DestroyImmediate(&toast->gameObject());
  }
}

// The walk stops at the first element ranking at least as high; elements after it stay shown.
TEST_F(ToastTest, TheWalkStopsAtTheFirstHigherElement) {
  ToastGuideElement* seven = Toast("A", 7);
  ToastGuideElement* three = Toast("B", 3);
  ToastGuideElement* five = Toast("C", 5);
  Collect();
  // The qualified calls run the base class's Show, which puts 7 and 3 on screen side by side
  // without the toasts' priority rule.
  seven->GuideElement::Show();
  three->GuideElement::Show();
  GuideManager::TriggerEvent("C_Show");
  EXPECT_EQ(five->status, ElementStatus::Hidden);
  EXPECT_EQ(seven->status, ElementStatus::Shown);
  EXPECT_EQ(three->status, ElementStatus::Shown);
}

// The manager was asked before the toasts existed, as when a scene is still being built: a
// showing toast collects them.
TEST_F(ToastTest, AToastTheManagerHasNotCollectedStillHidesLowerOnes) {
  ToastGuideElement* low = Toast("A", 1);
  ToastGuideElement* high = Toast("B", 5);
  ASSERT_TRUE(manager->guideObjects.empty());
  GuideManager::TriggerEvent("A_Show");
  GuideManager::TriggerEvent("B_Show");
  EXPECT_EQ(low->status, ElementStatus::Hidden);
  EXPECT_EQ(high->status, ElementStatus::Shown);
}

TEST_F(ToastTest, AShownToastIgnoresFurtherShowEvents) {
  ToastGuideElement* toast = Toast("A", 1);
  Collect();
  GuideManager::TriggerEvent("A_Show");
  // The tick after this moves the clock by 0.5 s, so a second showing would leave a later time
  // stamp and a count of 2.
  const float shownAt = toast->showTimeStamp;
  Tick();
  GuideManager::TriggerEvent("A_Show");
  EXPECT_FLOAT_EQ(toast->showTimeStamp, shownAt);
  EXPECT_EQ(manager->ShowCount("A"), 1);
}

// A template with a background picture and a label, switched off as templates lie in a scene.
class TempToastTest : public ToastTest {
 protected:
  // The base constructor has already run, so the manager exists when the template is assigned to
  // it below.
  TempToastTest() {
    engine::RegisterUiTypes(engine::TypeRegistry::Instance());
    RegisterGuideTypes(engine::TypeRegistry::Instance());
    engine::GameObject& canvas = engine->CreateGameObject("Canvas");
    tempToast = &Build("Toast", [&](engine::GameObject& o) {
      o.transform().SetParent(&canvas.transform(), false);
      o.AddComponent<engine::CanvasGroup>();
      o.AddComponent<engine::Image>();
      engine::GameObject& label = engine->CreateGameObject("Label");
      label.transform().SetParent(&o.transform(), false);
      label.AddComponent<engine::Text>()->SetText("template");
    });
    // Build ends by switching its object on, so the template has to be switched off again
    // afterwards.
    tempToast->SetActive(false);
    manager->tempToast = tempToast;
    generator = &Build("Generator", [&](engine::GameObject& o) {
      o.transform().SetParent(&canvas.transform(), false);
      o.AddComponent<TempToastGenerator>();
    });
  }
  // Returns on the first pass of the loop: the first toast found, or null if there is none.
  TempToastGuideElement* Spawned() const {
    for (TempToastGuideElement* t : engine->FindObjectsOfType<TempToastGuideElement>()) return t;
    return nullptr;
  }

  engine::GameObject* tempToast = nullptr;
  engine::GameObject* generator = nullptr;
};

TEST_F(TempToastTest, ASpawnedToastShowsBlueAtTheEndOfTheFrameAndGoesWhenHidden) {
  generator->GetComponent<TempToastGenerator>()->SpawnTempToast();
  TempToastGuideElement* toast = Spawned();
  ASSERT_NE(toast, nullptr);
  EXPECT_EQ(toast->status, ElementStatus::Hidden);
  EXPECT_EQ(toast->priority, 10);
  EXPECT_EQ(toast->GetComponentInChildren<engine::Text>()->text(), "Custom TempToast");
  EXPECT_EQ(toast->GetComponent<engine::Image>()->color, engine::Color(0, 0, 1, 1));
  Tick();
  EXPECT_EQ(toast->status, ElementStatus::Shown);
  // The hide countdown runs once it is started.
  static_cast<TimeDelayTrigger*>(toast->hideTrigger.get())->StartDelayTriggers();
  // The toast is destroyed during the ticks below, so it is watched through a Ref, which turns
  // false, and not through the raw pointer. Seven frames make 3.5 s.
  const engine::Ref<TempToastGuideElement> alive(toast);
  Tick(7);
  EXPECT_FALSE(alive);
}

TEST_F(TempToastTest, TriggerKindsDecideTheToastsEvents) {
  struct Case {
    TriggerTypes show, hide;
    std::string showEvent, hideEvent;
  };
  const Case cases[] = {
      {TriggerTypes::TimeDelay, TriggerTypes::TimeDelay, "Toast_OnTimerToShow",
       "Toast_OnTimerToHide"},
      {TriggerTypes::ActiveState, TriggerTypes::ActiveState, "Toast_OnEnable", "Toast_OnDisable"},
      {TriggerTypes::CallFromCode, TriggerTypes::CallFromCode, "Toast_OnCalledFromCode_[0]",
       "Toast_OnCalledFromCode_[0]"},
      {TriggerTypes::ActiveState, TriggerTypes::TimeDelay, "Toast_OnEnable", "Toast_OnTimerToHide"},
  };
  for (const Case& c : cases) {
    engine::GameObject& copy = engine::Instantiate(*tempToast);
    copy.SetActive(true);
    TempToastGuideElement* toast = TempToastGuideElement::Build(copy, engine::Color::white(),
                                                                "hint", 0, 1, c.show, 0, c.hide, 1);
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->EventToShow(), c.showEvent);
    EXPECT_EQ(toast->EventToHide(), c.hideEvent);
    // One trigger serves both events when the kinds match, except for call-from-code, which keeps
    // two. The first two rows share, the third does not although its event names are equal, and
    // the fourth has two different kinds.
    EXPECT_EQ(toast->showTrigger.get() == toast->hideTrigger.get(),
              c.show == c.hide && c.show != TriggerTypes::CallFromCode);
    engine->DestroyImmediate(&copy);
  }
  engine::GameObject& copy = engine::Instantiate(*tempToast);
  // The Base kind cannot drive a toast, so Build answers null instead of a half-made element.
  EXPECT_EQ(TempToastGuideElement::Build(copy, engine::Color::white(), "", 0, 1, TriggerTypes::Base,
                                         0, TriggerTypes::TimeDelay, 1),
            nullptr);
}

// Show and hide share one event with two call-from-code triggers: a call shows and destroys it.
TEST_F(TempToastTest, ACallFromCodeToastShowsAndGoesInOneCall) {
  engine::GameObject& copy = engine::Instantiate(*tempToast);
  copy.SetActive(true);
  TempToastGuideElement* toast =
      TempToastGuideElement::Build(copy, engine::Color::white(), "hint", 0, 1,
                                   TriggerTypes::CallFromCode, 0, TriggerTypes::CallFromCode, 0);
  const engine::Ref<TempToastGuideElement> alive(toast);
  static_cast<CallFromCodeTrigger*>(toast->showTrigger.get())->OnCallFromCode(0);
  Tick();
  EXPECT_FALSE(alive);
}

}  // namespace
