/*
 * Follows the show counts from the settings store into the manager's map, on to the elements and
 * back to the store. All counts sit under one key as a serialised map from element name to number.
 * The manager reads them while the scene is being built, so a test has to seed the store before it
 * calls BuildScene. Restart throws away the engine with its objects but keeps the store, which is
 * how a test plays a second run of the application.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "content_store/registry/serializer.h"
#include "guide_fixture.h"

namespace {

using guide_test::EventProbe;
using guide_test::GuideFixture;
using Orvanta::SceneManagement::Serializer;
using ::testing::ElementsAre;
using ::testing::Pair;
using Counts = std::map<std::string, int>;

class ShowCounts : public GuideFixture {
 protected:
  // A missing key counts as an empty map. Text that cannot be decoded records a failure and also
  // yields an empty map, so the caller's own comparison still runs.
  Counts Stored() {
    if (!store.HasKey(GuideManager::GUIDE_ELEMENTS_COUNTER_KEY)) return {};
    auto counts = Serializer::LoadFromString<Counts>(
        store.GetString(GuideManager::GUIDE_ELEMENTS_COUNTER_KEY));
    EXPECT_TRUE(counts) << counts.Error();
    return counts ? counts.Value() : Counts{};
  }
  // Writes behind the manager's back: a manager that is already initialised keeps its own map and
  // does not see this.
  void Seed(const Counts& counts) {
    store.SetString(GuideManager::GUIDE_ELEMENTS_COUNTER_KEY, Serializer::SaveToString(counts));
  }
  // The scene of every run: a manager and the splash panel, which shows on "Splash_Show".
  GuideElement* BuildScene(bool showOnlyOnce = true) {
    // The manager comes first so that the element can register its events. The manager's
    // initialisation during this build picks up Splash, which is why it gets an entry.
    AddManager();
    return AddElement("Splash", "Splash_Show", "Splash_Hide",
                      [&](GuideElement& e) { e.showOnlyOnce = showOnlyOnce; });
  }
};

TEST_F(ShowCounts, AShowOnlyOnceElementShowsOnTheFirstRunOnly) {
  GuideElement* splash = BuildScene();
  EventProbe* hideEvent = AddProbe("Splash_Hide");
  // Building the scene may have saved already, so only the growth from here on is checked.
  const int savesBefore = store.SaveCount();
  GuideManager::TriggerEvent("Splash_Show");
  EXPECT_EQ(splash->status, ElementStatus::Shown);
  EXPECT_THAT(Stored(), ElementsAre(Pair("Splash", 1)));
  EXPECT_GT(store.SaveCount(), savesBefore);

  // The next hide re-reads the count, so a later show in the same run gives way.
  GuideManager::TriggerEvent("Splash_Hide");
  EXPECT_EQ(splash->alreadyShown, 1);
  GuideManager::TriggerEvent("Splash_Show");
  EXPECT_EQ(splash->status, ElementStatus::Disabled);
  EXPECT_EQ(hideEvent->count(), 2);  // the hide above and the one the element fired

  // Both pointers refer to objects of the old engine and dangle after this call, so they are
  // assigned anew below.
  Restart();
  splash = BuildScene();
  hideEvent = AddProbe("Splash_Hide");
  EXPECT_EQ(splash->alreadyShown, 1);
  GuideManager::TriggerEvent("Splash_Show");
  EXPECT_EQ(splash->status, ElementStatus::Disabled);
  // The probe is new and nobody has fired the hide event by hand yet, so this one call came from
  // the element giving way.
  EXPECT_EQ(hideEvent->count(), 1);
  EXPECT_FLOAT_EQ(Alpha(*splash), 0);
  EXPECT_THAT(Stored(), ElementsAre(Pair("Splash", 1)));

  // Disabled lasts: hide requests are ignored and every show fires the hide event again.
  GuideManager::TriggerEvent("Splash_Hide");
  EXPECT_EQ(splash->status, ElementStatus::Disabled);
  GuideManager::TriggerEvent("Splash_Show");
  // One call from the first show, one from the explicit hide, and one from the second show.
  EXPECT_EQ(hideEvent->count(), 3);
}

TEST_F(ShowCounts, ClearingTheFirstRunCacheLetsEveryElementShowAgainAfterARestart) {
  // Other has no element in the scene, which shows that clearing goes through the stored names and
  // not just the live elements.
  Seed({{"Splash", 4}, {"Other", 2}});
  store.SetString(GuideManager::MAP_TUTORIAL_SPLASH_PANEL_KEY, "1");
  GuideElement* splash = BuildScene();
  GuideManager::Instance()->ClearFirstRunCache();
  EXPECT_THAT(Stored(), ElementsAre(Pair("Other", 0), Pair("Splash", 0)));
  // This key is removed altogether, whereas the counters above keep their names and drop to 0.
  EXPECT_FALSE(store.HasKey(GuideManager::MAP_TUTORIAL_SPLASH_PANEL_KEY));
  EXPECT_EQ(splash->alreadyShown, 4);  // live elements keep what they read

  Restart();
  splash = BuildScene();
  // The new element has read the cleared count of 0, so the show goes through where the old 4
  // would have blocked it.
  GuideManager::TriggerEvent("Splash_Show");
  EXPECT_EQ(splash->status, ElementStatus::Shown);
}

// The first three values set up a case and the last two are what must hold after one show event.
// The name becomes part of the test's name.
struct ShowCase {
  const char* name;
  bool showOnlyOnce;
  int storedCount;
  ElementStatus statusAfterShow;
  int storedAfterShow;
};

// The helpers come from ShowCounts and the parameter from the interface, so Seed and BuildScene
// can be used with each case.
class ShowWithStoredCount : public ShowCounts, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(ShowWithStoredCount, ShowsOrGivesWayAndCounts) {
  // Seeding must precede BuildScene, or the manager would start from an empty store.
  Seed({{"Splash", GetParam().storedCount}});
  GuideElement* splash = BuildScene(GetParam().showOnlyOnce);
  GuideManager::TriggerEvent("Splash_Show");
  EXPECT_EQ(splash->status, GetParam().statusAfterShow);
  EXPECT_THAT(Stored(), ElementsAre(Pair("Splash", GetParam().storedAfterShow)));
}

// A show that happens adds one with or without the flag: 0 becomes 1 and 1 becomes 2. Giving way
// adds nothing, so the stored 1 stays. The names must be unique and free of spaces, as the test
// framework requires of the generated names.
INSTANTIATE_TEST_SUITE_P(
    Guide, ShowWithStoredCount,
    ::testing::Values(ShowCase{"OnceNeverShown", true, 0, ElementStatus::Shown, 1},
                      ShowCase{"OnceShownBefore", true, 1, ElementStatus::Disabled, 1},
                      // Without showOnlyOnce the stored count is not read: it shows and counts on.
                      ShowCase{"AlwaysShownBefore", false, 1, ElementStatus::Shown, 2},
                      ShowCase{"AlwaysNeverShown", false, 0, ElementStatus::Shown, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Entries are made at initialisation, when only Splash exists. Late has no entry, so its shows are
// not counted and showOnlyOnce has nothing to hold it back.
TEST_F(ShowCounts, AnElementCreatedAfterInitShowsEveryTimeAndIsNotCounted) {
  BuildScene();
  ASSERT_NE(GuideManager::Instance(), nullptr);
  GuideElement* late =
      AddElement("Late", "Late_Show", "Late_Hide", [](GuideElement& e) { e.showOnlyOnce = true; });
  // An element with an entry would give way in the second round already, so three rounds suffice
  // to tell the two apart.
  for (int round = 0; round < 3; ++round) {
    GuideManager::TriggerEvent("Late_Show");
    EXPECT_EQ(late->status, ElementStatus::Shown) << round;
    GuideManager::TriggerEvent("Late_Hide");
    EXPECT_EQ(late->status, ElementStatus::Hidden) << round;
  }
  EXPECT_EQ(GuideManager::Instance()->ShowCounts()->count("Late"), 0u);
  EXPECT_THAT(Stored(), ElementsAre(Pair("Splash", 0)));
}

TEST_F(ShowCounts, UndecodableStoredCountsStartEmptyWithTheReasonLogged) {
  store.SetString(GuideManager::GUIDE_ELEMENTS_COUNTER_KEY, "not base64!");
  GuideElement* splash = BuildScene();
  EXPECT_TRUE(log->Contains(platform::LogLevel::Error, "GuideElementsCounter could not be read"));
  EXPECT_THAT(*GuideManager::Instance()->ShowCounts(), ElementsAre(Pair("Splash", 0)));
  // This show writes a valid map over the unreadable text, so Stored can decode it again.
  GuideManager::TriggerEvent("Splash_Show");
  EXPECT_EQ(splash->status, ElementStatus::Shown);
  EXPECT_THAT(Stored(), ElementsAre(Pair("Splash", 1)));
}

TEST_F(ShowCounts, AddingToAnElementWithoutEntryStillStoresTheMap) {
  GuideElement* splash = BuildScene();
  GuideElement* late = AddElement("Late", " ", " ");
  const int savesBefore = store.SaveCount();
  // The 5 is dropped because Late has no entry, yet the map is saved all the same. The next call
  // takes Splash from 0 to 2, which makes two saves in all.
  GuideManager::Instance()->AddGuideElementCounter(*late, 5);
  GuideManager::Instance()->AddGuideElementCounter(*splash, 2);
  EXPECT_EQ(store.SaveCount(), savesBefore + 2);
  EXPECT_THAT(Stored(), ElementsAre(Pair("Splash", 2)));
}

TEST_F(ShowCounts, DisablingTheManagerSwitchesItsElementsOffAndMayClearTheCounts) {
  Seed({{"Splash", 3}});
  GuideManager* manager = AddManager([](GuideManager& m) { m.clearFirstRunCache = true; });
  GuideElement* splash = AddElement("Splash", "Splash_Show", "Splash_Hide");
  GuideElement* gone = AddElement("Gone", "Gone_Show", "Gone_Hide");
  manager->guideObjects = {splash, gone};
  // The list now holds an element that no longer exists, and disabling the manager has to cope
  // with that entry.
  engine->DestroyImmediate(&gone->gameObject());

  manager->SetEnabled(false);
  EXPECT_FALSE(splash->enabled());
  // The count falls from 3 to 0 because clearFirstRunCache was set; the next test leaves it unset
  // and keeps the 3.
  EXPECT_THAT(Stored(), ElementsAre(Pair("Splash", 0)));
  // Disabled elements stopped listening.
  GuideManager::TriggerEvent("Splash_Show");
  EXPECT_EQ(splash->status, ElementStatus::Hidden);
}

TEST_F(ShowCounts, DisablingTheManagerKeepsTheCountsUnlessAskedToClear) {
  Seed({{"Splash", 3}});
  GuideManager* manager = AddManager();
  AddElement("Splash", "Splash_Show", "Splash_Hide");
  manager->SetEnabled(false);
  EXPECT_THAT(Stored(), ElementsAre(Pair("Splash", 3)));
}

}  // namespace
