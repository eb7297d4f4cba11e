/*
 * Checks the registry that RegisterGuideTypes fills, by reaching guide types, fields and
 * operations through their string names. A test looks up a type, finds a field or operation on it
 * and applies that to a live component, then observes the effect through the ordinary C++
 * interface or a probe. Lookups yield pointers that are null for unknown names, so they are
 * asserted before use. Renaming an entry in the registration breaks these tests even when the C++
 * code still compiles.
 */
#include "guide/guide_types.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/reflection/type_registry.h"
#include "guide/call_from_code_trigger.h"
#include "guide/helper_timed_trigger.h"
#include "guide_fixture.h"

namespace {

using guide_test::GuideFixture;
using ::testing::Contains;

// Each test fills a registry of its own, so nothing registered here depends on the process-wide
// one.
class GuideTypes : public GuideFixture {
 protected:
  GuideTypes() { RegisterGuideTypes(registry); }
  engine::TypeRegistry registry;
};

// A scene file names the registry's entries on the manager; CheckEvent then accepts them.
TEST_F(GuideTypes, ASceneFileCanNameTheKnownEventNames) {
  GuideManager* manager = AddManager();
  const engine::FieldInfo* field = registry.Find<GuideManager>()->FindField("triggerElements");
  ASSERT_NE(field, nullptr);
  // The field takes the whole list at once. With Splash_OnEnable among the manager's names,
  // SetEventToShow below accepts it and logs no warning.
  ASSERT_TRUE(
      field->Set(*manager, engine::FieldValues{std::string(" "), std::string("Splash_OnEnable")}));
  GuideElement* element = AddElement("Splash", " ", " ");
  element->SetEventToShow("Splash_OnEnable");
  EXPECT_EQ(element->EventToShow(), "Splash_OnEnable");
  EXPECT_FALSE(log->Contains(platform::LogLevel::Warning, "Trigger Event not defined"));
}

TEST_F(GuideTypes, TriggersAreAddedConfiguredAndCalledByName) {
  AddManager();
  // The index in the name matches the argument 1 passed to OnCallFromCode at the end.
  guide_test::EventProbe* probe = AddProbe("Splash_OnCalledFromCode_[1]");
  engine::GameObject& splash = engine->CreateGameObject("Splash");
  const engine::TypeInfo* type = registry.Find("CallFromCodeTrigger");
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->base(), registry.Find<BaseTrigger>());
  // AddTo does not return the concrete type, so the cast also proves that the name led to the
  // right class.
  auto* trigger = dynamic_cast<CallFromCodeTrigger*>(type->AddTo(splash));
  ASSERT_NE(trigger, nullptr);
  ASSERT_TRUE(type->FindField("numberOfTriggers")->Set(*trigger, 2));
  // The count was changed after the trigger had been added, so the names must be rebuilt: a count
  // of 2 gives indices 0 and 1, and index 1 is the one the probe hears.
  ASSERT_TRUE(type->FindOperation("Reset")->Invoke(*trigger, {}));
  ASSERT_TRUE(type->FindOperation("OnCallFromCode")->Invoke(*trigger, 1));
  EXPECT_EQ(probe->count(), 1);
}

// The table lists names that must be present; further registered names do not make it fail. A new
// field or operation is covered only once it is added here.
TEST_F(GuideTypes, EveryComponentFieldAndOperationIsNamed) {
  struct Expected {
    const char* type;
    std::vector<const char*> fields;
    std::vector<const char*> operations;
  };
  const std::vector<Expected> expected = {
      {"GuideManager",
       {"tempToast", "guideElements", "guideObjects", "debugEvents", "clearFirstRunCache",
        "triggerElements"},
       {"Init", "ClearFirstRunCache", "Reset", "HierarchyChangedCallback",
        "PopulateEventTriggersList", "PopulateGuideElementsList"}},
      {"GuideElement",
       {"status", "hideAnimationDuration", "priority", "showOnlyOnce", "alreadyShown",
        "canvasGroupToHide", "canvasGroupToHideAlpha", "eventToShow", "eventToHide",
        "showTimeStamp", "hideTimeStamp"},
       {"Show", "Hide", "HideImmediately", "HideWithoutAnimation", "CountGuideElementAsShown",
        "ValidateEvents"}},
      {"ActiveStateTrigger",
       {"eventNames", "triggerOnEnable", "triggerOnDisable"},
       {"Reset", "Validate"}},
      {"HelperTimedTrigger",
       {"useDelayToShow", "countdownTimer", "currentDelay"},
       {"StartDelayTriggers", "TriggerOn", "TriggerOff"}},
      {"TimeDelayTrigger",
       {"useDelayToShow", "useDelayToHide", "delayToShow", "delayToHide", "alreadyShowing",
        "guideElementComponent"},
       {"StartDelayTriggers", "Validate"}},
  };
  for (const Expected& e : expected) {
    const engine::TypeInfo* type = registry.Find(e.type);
    // An unknown type ends the test, since the loops below would use a null pointer. A missing
    // member only records a failure with its full name, so one run reports all of them for the
    // types it reaches.
    ASSERT_NE(type, nullptr) << e.type;
    for (const char* f : e.fields) EXPECT_NE(type->FindField(f), nullptr) << e.type << "." << f;
    for (const char* o : e.operations)
      EXPECT_NE(type->FindOperation(o), nullptr) << e.type << "." << o;
  }
  EXPECT_NE(registry.FindEnum("ElementStatus"), nullptr);
  EXPECT_NE(registry.FindEnum("TriggerTypes"), nullptr);
  EXPECT_NE(registry.Find("GuideElementLabel"), nullptr);
}

TEST_F(GuideTypes, TheOverviewIsReadThroughItsRecords) {
  GuideManager* manager = AddManager();
  // Beta is created first, yet Alpha must lead the overview, so the list does not simply follow
  // the order of creation.
  AddElement("Beta", " ", " ", [](GuideElement& e) { e.priority = 2; });
  AddElement("Alpha", " ", " ");
  manager->PopulateEventTriggersList();
  manager->PopulateGuideElementsList();
  const engine::FieldValue overview =
      registry.Find<GuideManager>()->FindField("guideElements")->Get(*manager);
  const auto* labels = overview.As<engine::FieldValues>();
  ASSERT_NE(labels, nullptr);
  ASSERT_EQ(labels->size(), 2u);
  // A record is itself read as a list of values addressed by position, with the element's name at
  // index 0. Reordering the record's fields would break this.
  const auto* first = (*labels)[0].As<engine::FieldValues>();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(*(*first)[0].As<std::string>(), "Alpha");
}

}  // namespace
