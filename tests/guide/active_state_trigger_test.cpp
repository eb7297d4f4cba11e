/*
 * Checks when a trigger announces that its object was switched on or off. The enable event waits
 * for the end of the frame, while the disable event goes out at once and cancels an enable event
 * still waiting. Probes record the frames in which they heard an event, so the tests can tell the
 * right frame from the next one.
 */
#include "guide/active_state_trigger.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "guide_fixture.h"

namespace {

using guide_test::EventProbe;
using guide_test::GuideFixture;
using ::testing::ElementsAre;

// Switches an object on from its Update, in the middle of a frame.
class Activator : public engine::Component {
 public:
  // Keeps a reference, so the target has to outlive every Update of this component.
  explicit Activator(engine::GameObject& target) : target_(target) {}

 protected:
  void Update() override {
    // Leaves the recorded frame untouched once the target is on, so it keeps the frame of the
    // switch and not the latest one.
    if (target_.activeSelf()) return;
    target_.SetActive(true);
    activatedInFrame = engine().time().frameCount();
  }

 public:
  long long activatedInFrame = -1;

 private:
  engine::GameObject& target_;
};

class ActiveStateTriggerTest : public GuideFixture {
 protected:
  ActiveStateTriggerTest() {
    AddManager();
    // The trigger is given no event name in these tests; the probes listen for the object's name,
    // Hint, with a suffix.
    onEnable = AddProbe("Hint_OnEnable");
    onDisable = AddProbe("Hint_OnDisable");
  }
  // The flags are set inside the build callback, together with adding the component, so they are
  // in place before a tick can fire anything.
  ActiveStateTrigger* AddHint(bool triggerOnEnable = true, bool triggerOnDisable = true) {
    ActiveStateTrigger* trigger = nullptr;
    hint = &Build("Hint", [&](engine::GameObject& o) {
      trigger = o.AddComponent<ActiveStateTrigger>();
      trigger->triggerOnEnable = triggerOnEnable;
      trigger->triggerOnDisable = triggerOnDisable;
    });
    return trigger;
  }

  EventProbe* onEnable = nullptr;
  EventProbe* onDisable = nullptr;
  engine::GameObject* hint = nullptr;
};

TEST_F(ActiveStateTriggerTest, EnablingFiresAtTheEndOfThatFrame) {
  Tick();
  AddHint();
  // Building the object has already enabled it, but no frame has ended since.
  EXPECT_EQ(onEnable->count(), 0);
  Tick();
  EXPECT_THAT(onEnable->frames, ElementsAre(2));
  // Further frames must not repeat the event while the object stays on.
  Tick(3);
  EXPECT_EQ(onEnable->count(), 1);
}

TEST_F(ActiveStateTriggerTest, EnablingMidFrameFiresAtTheEndOfThatSameFrame) {
  AddHint();
  // Switching off cancels the enable event left over from building, so the one recorded below can
  // only come from the activator.
  hint->SetActive(false);
  auto* activator = engine->CreateGameObject("activator").AddComponent<Activator>(*hint);
  Tick(2);
  ASSERT_EQ(activator->activatedInFrame, 1);
  // Frame 1 is the frame of the switch; a trigger that waited for the following frame would record
  // 2.
  EXPECT_THAT(onEnable->frames, ElementsAre(1));
}

// A guide element added after the trigger on the same object only listens in its own enable
// step; firing at the end of the frame lets it hear the event.
TEST_F(ActiveStateTriggerTest, ElementsEnabledAfterTheTriggerHearItsEnableEvent) {
  GuideElement* element = nullptr;
  Build("Hint", [&](engine::GameObject& o) {
    o.AddComponent<ActiveStateTrigger>();
    o.AddComponent<engine::CanvasGroup>();
    element = o.AddComponent<GuideElement>();
    element->eventToShow = "Hint_OnEnable";
  });
  Tick();
  EXPECT_EQ(element->status, ElementStatus::Shown);
}

TEST_F(ActiveStateTriggerTest, DisablingFiresAtOnce) {
  AddHint();
  Tick();
  hint->SetActive(false);
  // No tick lies between the switch and this check, so the event cannot have been deferred.
  EXPECT_EQ(onDisable->count(), 1);
}

TEST_F(ActiveStateTriggerTest, SwitchedOffInTheSameFrameOnlyTheDisableEventFires) {
  AddHint();
  hint->SetActive(false);
  Tick();
  EXPECT_EQ(onEnable->count(), 0);
  EXPECT_EQ(onDisable->count(), 1);
}

TEST_F(ActiveStateTriggerTest, DestroyedInTheSameFrameOnlyTheDisableEventFires) {
  AddHint();
  // The tick comes after the destruction, giving a pending enable event its chance to fire
  // wrongly.
  engine::Destroy(hint);
  Tick();
  EXPECT_EQ(onEnable->count(), 0);
  EXPECT_EQ(onDisable->count(), 1);
}

TEST_F(ActiveStateTriggerTest, EachFlagSwitchesItsEventOff) {
  AddHint(false, false);
  // Lets the end of a frame pass, since an enable event would not be visible before it.
  Tick();
  hint->SetActive(false);
  EXPECT_EQ(onEnable->count(), 0);
  EXPECT_EQ(onDisable->count(), 0);
}

}  // namespace
