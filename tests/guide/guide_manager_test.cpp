/*
 * Drives the static calls of GuideManager on a live engine and checks which manager they find,
 * whom an event reaches and what is logged. Listeners register from their own OnEnable or by hand,
 * and the registration goes to the manager found at that moment, so most tests add the manager
 * before the probe. Tests that examine the log clear it after the setup, which writes records of
 * its own. Destroying the manager or restarting the engine then shows which state dies with it.
 */
#include "guide/guide_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "content_store/registry/serializer.h"
#include "guide_fixture.h"

namespace {

using guide_test::EventProbe;
using guide_test::GuideFixture;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;

// Notes when it is called in a shared journal and may fire another guide event meanwhile.
class Relay : public engine::Component {
 public:
  // The journal is kept by reference and written on each call, so no event may reach a relay once
  // that vector is gone.
  Relay(std::vector<std::string>& journal, std::string label, std::string fires)
      : Component(false), journal_(journal), label_(std::move(label)), fires_(std::move(fires)) {}
  void Call() {
    // The two entries bracket the nested trigger, so whatever the fired event writes lands between
    // them if it runs to its end first.
    journal_.push_back(label_ + " begins");
    if (!fires_.empty()) GuideManager::TriggerEvent(fires_);
    journal_.push_back(label_ + " ends");
  }

 private:
  std::vector<std::string>& journal_;
  std::string label_;
  std::string fires_;
};

using GuideManagerTest = GuideFixture;

// The probe tries to register while there is no manager, so that registration is lost and the
// trigger finds nobody to call.
TEST_F(GuideManagerTest, WithoutAManagerListeningAndTriggeringDoNothing) {
  EventProbe* probe = AddProbe("Hint_OnEnable");
  GuideManager::TriggerEvent("Hint_OnEnable");
  EXPECT_EQ(probe->count(), 0);
  EXPECT_EQ(GuideManager::Instance(), nullptr);
  GuideManager::StopListening("Hint_OnEnable", GuideListener(probe, &EventProbe::Hear));
  EXPECT_TRUE(log->Contains(platform::LogLevel::Error, "Null Instance in StopListening"));
}

// Adding the manager does not initialise it: ShowCounts stays empty until Instance() finds it, and
// that first lookup gives the existing Splash element an entry of 0.
TEST_F(GuideManagerTest, InstanceFindsTheSceneManagerOnceAndInitialisesIt) {
  AddElement("Splash", " ", " ");
  GuideManager* manager = AddManager();
  EXPECT_FALSE(manager->ShowCounts().has_value());
  EXPECT_EQ(GuideManager::Instance(), manager);
  ASSERT_TRUE(manager->ShowCounts().has_value());
  EXPECT_THAT(*manager->ShowCounts(), ElementsAre(Pair("Splash", 0)));
  EXPECT_EQ(GuideManager::Instance(), manager);
}

TEST_F(GuideManagerTest, AManagerOnAnInactiveObjectIsNotFound) {
  GuideManager* manager = AddManager();
  // Nothing has looked the manager up yet, so the null result comes from the search itself and not
  // from a remembered instance.
  manager->gameObject().SetActive(false);
  EXPECT_EQ(GuideManager::Instance(), nullptr);
}

TEST_F(GuideManagerTest, ADestroyedManagerIsReplacedByTheNextOneFound) {
  GuideManager* first = AddManager();
  ASSERT_EQ(GuideManager::Instance(), first);
  // The destruction takes effect within the call, so the lookup below must already miss the old
  // manager without a frame in between.
  engine->DestroyImmediate(&first->gameObject());
  EXPECT_EQ(GuideManager::Instance(), nullptr);
  GuideManager* second = AddManager();
  EXPECT_EQ(GuideManager::Instance(), second);
}

TEST_F(GuideManagerTest, ClassWideStateEndsWithTheManager) {
  AddManager()->PopulateEventTriggersList();
  // These names are static and would leak into whatever runs next in the process unless the end of
  // the manager empties them.
  GuideManager::AddTriggerElements({"Hint_OnEnable"});
  ASSERT_NE(GuideManager::Instance(), nullptr);
  Restart();
  EXPECT_EQ(GuideManager::Instance(), nullptr);
  EXPECT_THAT(GuideManager::TriggerElements(), IsEmpty());
  EXPECT_FALSE(GuideManager::TriggerElementsPopulated());
}

TEST_F(GuideManagerTest, TriggeringLogsOnlyEventsThatSomebodyListenedOn) {
  GuideManager* manager = AddManager();
  EventProbe* probe = AddProbe("Hint_OnEnable");
  log->Clear();
  GuideManager::TriggerEvent("Nobody_OnEnable");
  EXPECT_THAT(log->Records(), IsEmpty());

  GuideManager::TriggerEvent("Hint_OnEnable");
  EXPECT_EQ(probe->count(), 1);
  EXPECT_TRUE(log->Contains(platform::LogLevel::Info, "Hint_OnEnable Triggered"));

  // The switch silences the log only; delivery goes on, which the count of 2 shows.
  manager->SetDebugEvents(false);
  log->Clear();
  GuideManager::TriggerEvent("Hint_OnEnable");
  EXPECT_EQ(probe->count(), 2);
  EXPECT_THAT(log->Records(), IsEmpty());
}

TEST_F(GuideManagerTest, StoppedListenersAreNotCalledAndTheirContainerStays) {
  AddManager();
  EventProbe* probe = AddProbe("Hint_OnEnable");
  // Disabling runs the probe's OnDisable and so StopListening. The entry under the event name
  // survives with nobody in it, and enabling the probe registers it again.
  probe->SetEnabled(false);
  GuideManager::TriggerEvent("Hint_OnEnable");
  EXPECT_EQ(probe->count(), 0);
  EXPECT_EQ(GuideManager::Instance()->Events().count("Hint_OnEnable"), 1u);
  probe->SetEnabled(true);
  GuideManager::TriggerEvent("Hint_OnEnable");
  EXPECT_EQ(probe->count(), 1);
}

TEST_F(GuideManagerTest, AnEventFiredFromAListenerRunsCompletelyFirst) {
  AddManager();
  std::vector<std::string> journal;
  // Relay has no OnEnable, so each one is registered by hand, and the order of these calls decides
  // the order in which listeners of one event run.
  auto relay = [&](const std::string& label, const std::string& listensOn,
                   const std::string& fires) {
    Relay* r = engine->CreateGameObject(label).AddComponent<Relay>(journal, label, fires);
    GuideManager::StartListening(listensOn, GuideListener(r, &Relay::Call), &r->gameObject(), 0);
  };
  relay("outer1", "Outer", "Inner");
  relay("outer2", "Outer", "");
  relay("inner", "Inner", "");
  // outer1 fires Inner from within its own call. The inner relay finishes before outer1 resumes,
  // and outer2 waits until outer1 has returned.
  GuideManager::TriggerEvent("Outer");
  EXPECT_THAT(journal, ElementsAre("outer1 begins", "inner begins", "inner ends", "outer1 ends",
                                   "outer2 begins", "outer2 ends"));
}

TEST_F(GuideManagerTest, RegistrationsLiveInTheManagerOfTheirScene) {
  GuideManager* first = AddManager();
  EventProbe* probe = AddProbe("Hint_OnEnable");
  engine->DestroyImmediate(&first->gameObject());
  // The probe stays enabled throughout, so its OnEnable does not run again and the new manager
  // never learns of it.
  AddManager();
  GuideManager::TriggerEvent("Hint_OnEnable");
  EXPECT_EQ(probe->count(), 0);
}

// Elements of a scene being loaded find the scene's manager even when it comes after them.
TEST_F(GuideManagerTest, ASceneLoadInitialisesTheManagerBeforeItsElementsReadTheirCounts) {
  store.SetString(GuideManager::GUIDE_ELEMENTS_COUNTER_KEY,
                  Orvanta::SceneManagement::Serializer::SaveToString(
                      std::map<std::string, int>{{"Splash", 1}}));
  GuideElement* element = nullptr;
  engine->scenes().Register("Main", [&](engine::Engine& e, engine::Scene&) {
    engine::GameObject& panel = e.CreateGameObject("Splash");
    panel.AddComponent<engine::CanvasGroup>();
    element = panel.AddComponent<GuideElement>();
    // The stored count is read only for elements with this flag, so it has to be set here, before
    // the element reads its count.
    element->showOnlyOnce = true;
    e.CreateGameObject("GuideManager").AddComponent<GuideManager>();
    return std::string();
  });
  ASSERT_EQ(engine->scenes().LoadSceneNow("Main"), "");
  // The value 1 can only come from the seeded store, so the manager had loaded it although it was
  // created after the element.
  EXPECT_EQ(element->alreadyShown, 1);
  EXPECT_EQ(element->status, ElementStatus::Hidden);
}

}  // namespace
