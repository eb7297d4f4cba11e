/*
 * Sliders and toggle groups are tested through their setters, with listeners that record each
 * change, so the tests check both the final state and the notifications with their order. Each
 * fixture creates its objects and attaches its listeners before the test body runs.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/transform.h"
#include "engine/engine.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"

namespace {

using namespace engine;

class SliderTest : public ::testing::Test {
 protected:
  SliderTest() {
    slider->onValueChanged.Add([this](float v) { changes.push_back(v); });
  }

  // Must stay above `slider`, whose initialiser uses the engine.
  Engine engine;
  Slider* slider = engine.CreateGameObject("slider").AddComponent<Slider>();
  std::vector<float> changes;
};

TEST_F(SliderTest, ValuesAreHeldToTheRange) {
  // The limit is raised first, or the 5 would be held to the default maximum. Then 12 is cut to 8
  // and -3 is lifted to the minimum of 0.
  slider->SetMaxValue(8);
  slider->SetValue(5);
  slider->SetValue(12);
  slider->SetValue(-3);
  slider->SetValue(-3);  // no change, no notification

  EXPECT_EQ(changes, (std::vector<float>{5, 8, 0}));
  EXPECT_EQ(slider->value(), 0);
}

TEST_F(SliderTest, MovingALimitPullsTheValueAlong) {
  slider->SetMaxValue(10);
  slider->SetValue(7);
  // The value 7 no longer fits, so it drops to 4 and listeners are told, just as for a direct
  // change.
  slider->SetMaxValue(4);

  EXPECT_EQ(slider->value(), 4);
  EXPECT_EQ(changes, (std::vector<float>{7, 4}));
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 1.f);
}

TEST_F(SliderTest, WholeNumbersRound) {
  slider->SetMaxValue(10);
  slider->SetWholeNumbers(true);
  // 2.6 rounds to 3, and 0.44 of the range 0 to 10 is 4.4, which rounds to 4.
  slider->SetValue(2.6f);
  slider->SetNormalizedValue(0.44f);

  EXPECT_EQ(changes, (std::vector<float>{3, 4}));
}

TEST_F(SliderTest, WithoutNotifySetsQuietly) {
  slider->SetValueWithoutNotify(0.5f);
  EXPECT_EQ(slider->value(), 0.5f);
  EXPECT_TRUE(changes.empty());
}

TEST_F(SliderTest, AnEmptyRangeReadsAsZero) {
  slider->SetMaxValue(0);  // the start-up sequence's slider before anything was counted
  EXPECT_EQ(slider->value(), 0);
  // Both limits are 0, so dividing by the width of the range would not give a usable number.
  EXPECT_EQ(slider->normalizedValue(), 0.f);
}

class ToggleGroupTest : public ::testing::Test {
 protected:
  ToggleGroupTest() {
    // Each toggle joins the group before its listener is added, so the journal starts with the
    // test's own changes.
    for (auto* t : {&a, &b, &c}) {
      *t = engine.CreateGameObject("toggle").AddComponent<Toggle>();
      (*t)->SetGroup(group);
      (*t)->onValueChanged.Add([this, t](bool on) { journal.push_back({*t, on}); });
    }
  }

  Engine engine;
  ToggleGroup* group = engine.CreateGameObject("group").AddComponent<ToggleGroup>();
  Toggle* a = nullptr;
  Toggle* b = nullptr;
  Toggle* c = nullptr;
  std::vector<std::pair<Toggle*, bool>> journal;
};

TEST_F(ToggleGroupTest, SwitchingOneOnSwitchesTheOthersOff) {
  a->SetIsOn(true);
  b->SetIsOn(true);

  EXPECT_FALSE(a->isOn());
  EXPECT_TRUE(b->isOn());
  // The old toggle reports off before the new one reports on, so a listener told that `b` is on
  // finds `a` already off.
  EXPECT_EQ(journal, (std::vector<std::pair<Toggle*, bool>>{{a, true}, {a, false}, {b, true}}));
  EXPECT_EQ(group->ActiveToggles(), std::vector<Toggle*>{b});
}

TEST_F(ToggleGroupTest, TheLastOneOnStaysOnUnlessSwitchingOffIsAllowed) {
  a->SetIsOn(true);
  // The group refuses this, since it would leave no toggle on.
  a->SetIsOn(false);
  EXPECT_TRUE(a->isOn());

  group->allowSwitchOff = true;
  a->SetIsOn(false);
  EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(ToggleGroupTest, AClickFlipsAnInteractableToggle) {
  const PointerEventData click;
  // Without this the group itself would keep `c` on, and the second click would prove nothing
  // about `interactable`.
  group->allowSwitchOff = true;
  c->OnPointerClick(click);
  EXPECT_TRUE(c->isOn());
  c->interactable = false;
  c->OnPointerClick(click);
  EXPECT_TRUE(c->isOn());
}

TEST_F(ToggleGroupTest, ADestroyedToggleLeavesTheGroup) {
  b->SetIsOn(true);
  // The group must forget `b` at once, because switching `a` on would otherwise reach for a
  // destroyed toggle to turn it off.
  engine.DestroyImmediate(&b->gameObject());
  a->SetIsOn(true);

  EXPECT_EQ(group->ActiveToggles(), std::vector<Toggle*>{a});
}

}  // namespace
