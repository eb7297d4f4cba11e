/*
 * Checks how triggers make their event names from the name of their object, and that a copied
 * object ends up with the same names as its template. Build sets the trigger up while its object
 * is off and then switches it on, and the names are ready after that. A table covers the different
 * triggers and the treatment of the clone suffix. The remaining tests cover names that were set
 * beforehand and the events of an instantiated copy.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/reflection/instantiate.h"
#include "engine/reflection/type_registry.h"
#include "guide/active_state_trigger.h"
#include "guide/call_from_code_trigger.h"
#include "guide/guide_types.h"
#include "guide/helper_timed_trigger.h"
#include "guide/time_delay_trigger.h"
#include "guide_fixture.h"

namespace {

using guide_test::GuideFixture;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// The function adds the trigger and whatever it needs to the object, and the expected names are
// compared in order.
struct NamesCase {
  const char* name;
  std::string objectName;
  std::function<BaseTrigger*(engine::GameObject&)> add;
  std::vector<std::string> expected;
};

BaseTrigger* AddActiveState(engine::GameObject& o) { return o.AddComponent<ActiveStateTrigger>(); }
BaseTrigger* AddHelperTimed(engine::GameObject& o) { return o.AddComponent<HelperTimedTrigger>(); }
BaseTrigger* AddCallFromCode(engine::GameObject& o) {
  auto* trigger = o.AddComponent<CallFromCodeTrigger>();
  // It must be set before the object is switched on, as the names are made from it: 3 gives
  // indices 0 to 2.
  trigger->numberOfTriggers = 3;
  return trigger;
}
// The trigger would switch itself off on an object without a GuideElement, so the element is added
// before it.
BaseTrigger* AddTimeDelay(engine::GameObject& o) {
  o.AddComponent<engine::CanvasGroup>();
  o.AddComponent<GuideElement>();
  return o.AddComponent<TimeDelayTrigger>();
}

class TriggerNames : public GuideFixture, public ::testing::WithParamInterface<NamesCase> {};

TEST_P(TriggerNames, AreMadeFromTheObjectNameWithoutClone) {
  BaseTrigger* trigger = nullptr;
  Build(GetParam().objectName, [&](engine::GameObject& o) { trigger = GetParam().add(o); });
  EXPECT_THAT(trigger->eventNames, ElementsAreArray(GetParam().expected));
}

// One trailing clone suffix is dropped, so a copy of a copy keeps the first: Hint(Clone)(Clone)
// gives Hint(Clone)_OnEnable. At the front of a name the same text is left alone.
INSTANTIATE_TEST_SUITE_P(
    Guide, TriggerNames,
    ::testing::Values(
        NamesCase{"ActiveState", "Hint", AddActiveState, {"Hint_OnEnable", "Hint_OnDisable"}},
        NamesCase{"ActiveStateOnACopy",
                  "Hint(Clone)",
                  AddActiveState,
                  {"Hint_OnEnable", "Hint_OnDisable"}},
        NamesCase{"OnlyTheTrailingCloneGoes",
                  "Hint(Clone)(Clone)",
                  AddActiveState,
                  {"Hint(Clone)_OnEnable", "Hint(Clone)_OnDisable"}},
        NamesCase{"CloneInsideTheName",
                  "(Clone)Hint",
                  AddActiveState,
                  {"(Clone)Hint_OnEnable", "(Clone)Hint_OnDisable"}},
        NamesCase{"CallFromCode",
                  "SplashPanel(Clone)",
                  AddCallFromCode,
                  {"SplashPanel_OnCalledFromCode_[0]", "SplashPanel_OnCalledFromCode_[1]",
                   "SplashPanel_OnCalledFromCode_[2]"}},
        NamesCase{"HelperTimed", "Tip", AddHelperTimed, {"Tip_OnHelperTimerToShow"}},
        NamesCase{"TimeDelay",
                  "Toast(Clone)",
                  AddTimeDelay,
                  {"Toast_OnTimerToShow", "Toast_OnTimerToHide"}}),
    [](const auto& info) { return std::string(info.param.name); });

using TriggerNameRules = GuideFixture;

TEST_F(TriggerNameRules, NamesSavedWithTheSceneStayUntilReset) {
  CallFromCodeTrigger* trigger = nullptr;
  Build("Splash", [&](engine::GameObject& o) {
    trigger = o.AddComponent<CallFromCodeTrigger>();
    // A list that already has names is left untouched when the object is switched on. Only Reset
    // discards them and builds the list anew, here with the single index 0 of the default count.
    trigger->eventNames = {"Saved_Event"};
  });
  EXPECT_THAT(trigger->eventNames, ElementsAre("Saved_Event"));
  trigger->Reset();
  EXPECT_THAT(trigger->eventNames, ElementsAre("Splash_OnCalledFromCode_[0]"));
  // The result is the name of the trigger's own object, whatever the argument says.
  EXPECT_EQ(trigger->GetOriginalGameobjectName("ignored"), "Splash");
}

TEST_F(TriggerNameRules, ACopyOfATemplateFiresTheTemplatesEvent) {
  // Instantiate is given no registry, so the types go into the process-wide one, unlike in tests
  // that hold their own.
  RegisterGuideTypes(engine::TypeRegistry::Instance());
  AddManager();
  guide_test::EventProbe* probe = AddProbe("Hint_OnEnable");
  engine::GameObject& original = engine->CreateGameObject("Hint");
  // Switched off before the trigger is added, the template never fires, so the one event counted
  // below belongs to the copy.
  original.SetActive(false);
  original.AddComponent<ActiveStateTrigger>();

  engine::GameObject& copy = engine::Instantiate(original);
  copy.SetActive(true);
  // The copy carries the suffix in its name, yet the probe on Hint_OnEnable hears it, as the
  // suffix does not enter the event name.
  EXPECT_EQ(copy.name(), "Hint(Clone)");
  Tick();
  EXPECT_EQ(probe->count(), 1);
}

}  // namespace
