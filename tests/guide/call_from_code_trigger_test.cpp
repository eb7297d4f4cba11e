/*
 * Checks that a call with an index fires the event numbered with that index, and that an index
 * outside the configured count gives a warning and no event. The parameterised test covers both
 * ends of the range, and a separate test covers what validation does to the manager's list of
 * event names.
 */
#include "guide/call_from_code_trigger.h"

#include <gtest/gtest.h>

#include "guide_fixture.h"

namespace {

using guide_test::GuideFixture;

// Valid indices run from 0 to numberOfTriggers - 1. With one trigger, index 0 fires and index 1 is
// refused; with three, index 2 is the last that fires.
struct CallCase {
  const char* name;
  int numberOfTriggers;
  int index;
  // The index whose event fires, or -1 when the call is refused with a warning.
  int fires;
};

class OnCallFromCode : public GuideFixture, public ::testing::WithParamInterface<CallCase> {};

TEST_P(OnCallFromCode, FiresTheEventOfTheIndexOrWarns) {
  AddManager();
  std::vector<guide_test::EventProbe*> probes;
  // There are three probes whatever the number of triggers, so an event that should have been
  // refused is still heard: with one trigger and index 1, probe 1 is listening and must stay at
  // zero.
  for (int i = 0; i < 3; ++i)
    probes.push_back(AddProbe("SplashPanel_OnCalledFromCode_[" + std::to_string(i) + "]"));
  CallFromCodeTrigger* trigger = nullptr;
  Build("SplashPanel", [&](engine::GameObject& o) {
    trigger = o.AddComponent<CallFromCodeTrigger>();
    trigger->numberOfTriggers = GetParam().numberOfTriggers;
  });

  trigger->OnCallFromCode(GetParam().index);
  // At most one probe may count a call. When fires is -1 no loop index equals it, so all three are
  // expected at zero.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(probes[i]->count(), i == GetParam().fires ? 1 : 0) << i;
  const std::string warning =
      "Trigger number " + std::to_string(GetParam().index) + " does not exist.";
  // Checked in both directions: the warning must appear for a refused index and must be absent for
  // a valid one.
  EXPECT_EQ(log->Contains(platform::LogLevel::Warning, warning), GetParam().fires < 0);
}

INSTANTIATE_TEST_SUITE_P(Guide, OnCallFromCode,
                         ::testing::Values(CallCase{"First", 1, 0, 0},
                                           CallCase{"OneTooFar", 1, 1, -1},
                                           CallCase{"Last", 3, 2, 2},
                                           CallCase{"Negative", 3, -1, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The authoring-time validation rebuilds the names and refreshes the manager, which resets the
// registry to " " and validates the elements against it.
TEST(CallFromCodeTriggerValidation, RefreshesTheManager) {
  // Declared before the engine, which is handed a pointer to it, so that it is destroyed after the
  // engine.
  platform::MemorySettingsStore store;
  engine::Engine engine(platform::Services{.settings = &store});
  engine.CreateGameObject("GuideManager").AddComponent<GuideManager>();
  auto& splash = engine.CreateGameObject("Splash");
  auto* trigger = splash.AddComponent<CallFromCodeTrigger>();
  // Leaves a name that validation has to throw out; if the list were merely extended, it would
  // still be there in the comparison below.
  GuideManager::AddTriggerElements({"Stale"});
  trigger->numberOfTriggers = 2;
  trigger->Validate();
  EXPECT_EQ(trigger->eventNames.size(), 2u);
  EXPECT_EQ(GuideManager::TriggerElements(), std::vector<std::string>{" "});
  EXPECT_TRUE(GuideManager::TriggerElementsPopulated());
}

}  // namespace
