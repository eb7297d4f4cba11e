/*
 * Checks how an interface element shows and hides in answer to named events, using its status, the
 * opacity of its canvas group and whether it blocks input. Status changes at once, while the
 * opacity may fade over several frames, so the two can disagree for a while. The panel remembers
 * an opacity of 0.8 and fades over 1 s, and the expected values are fractions of that 0.8. Events
 * reach an element through the manager, which the fixture therefore creates first.
 */
#include "guide/guide_element.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "guide_fixture.h"

namespace {

using guide_test::EventProbe;
using guide_test::GuideFixture;
using ::testing::ElementsAre;
using ::testing::FloatEq;

class GuideElementTest : public GuideFixture {
 protected:
  GuideElementTest() {
    AddManager();
    panel = AddElement("Panel", "Panel_Show", "Panel_Hide",
                       [](GuideElement& e) { e.hideAnimationDuration = 1; });
  }
  // The panel's opacity after each of the next frames.
  std::vector<float> AlphaPerFrame(int frames) {
    std::vector<float> alphas;
    for (int i = 0; i < frames; ++i) {
      Tick();
      alphas.push_back(Alpha(*panel));
    }
    return alphas;
  }

  GuideElement* panel = nullptr;
};

TEST_F(GuideElementTest, StartsHiddenAndLetsInputThrough) {
  EXPECT_EQ(panel->status, ElementStatus::Hidden);
  // The original opacity is kept aside while the group itself is at zero, because showing has to
  // restore it.
  EXPECT_FLOAT_EQ(panel->canvasGroupToHideAlpha, 0.8f);
  EXPECT_FLOAT_EQ(Alpha(*panel), 0);
  EXPECT_FALSE(BlocksInput(*panel));
}

TEST_F(GuideElementTest, ShowingRestoresTheOpacityAndBlocksInput) {
  Tick(3);
  GuideManager::TriggerEvent("Panel_Show");
  EXPECT_EQ(panel->status, ElementStatus::Shown);
  EXPECT_FLOAT_EQ(Alpha(*panel), 0.8f);
  EXPECT_TRUE(BlocksInput(*panel));
  // Three frames of 0.5 s have passed, so the stamp is taken from frame time.
  EXPECT_FLOAT_EQ(panel->showTimeStamp, 1.5f);
}

// Frames of 0.5 s over a 1 s fade: the first step is taken at once, then one per frame.
TEST_F(GuideElementTest, HidingFadesOutInFrameTime) {
  Tick();
  GuideManager::TriggerEvent("Panel_Show");
  GuideManager::TriggerEvent("Panel_Hide");
  EXPECT_EQ(panel->status, ElementStatus::Hidden);
  EXPECT_FLOAT_EQ(panel->hideTimeStamp, 0.5f);
  // The fade takes the length of the latest frame as its first step: 0.5 s of 1 s is half, and 0.8
  // * 0.5 = 0.4. The next frame brings it to zero, and the later ones must not push it below.
  EXPECT_FLOAT_EQ(Alpha(*panel), 0.4f);
  EXPECT_FALSE(BlocksInput(*panel));
  EXPECT_THAT(AlphaPerFrame(3), ElementsAre(FloatEq(0), FloatEq(0), FloatEq(0)));
}

TEST_F(GuideElementTest, HidingTwiceStartsOneFade) {
  // Sets the frame length before hiding, as the first step depends on it. With 0.25 s each step
  // removes 0.2: 0.6 inside Hide, 0.4 after one frame.
  engine->RunFrames(1, 0.25);
  GuideManager::TriggerEvent("Panel_Show");
  GuideManager::TriggerEvent("Panel_Hide");
  engine->RunFrames(1, 0.25);
  const float hiddenAt = panel->hideTimeStamp;
  GuideManager::TriggerEvent("Panel_Hide");
  EXPECT_FLOAT_EQ(panel->hideTimeStamp, hiddenAt);
  // Still 0.4, so the repeated event neither took a step of its own nor began the fade again; the
  // following frame then removes the usual 0.2.
  EXPECT_FLOAT_EQ(Alpha(*panel), 0.4f);
  engine->RunFrames(1, 0.25);
  EXPECT_FLOAT_EQ(Alpha(*panel), 0.2f);
}

TEST_F(GuideElementTest, ShownAgainWhileFadingItEndsTransparentButShown) {
  engine->RunFrames(1, 0.25);
  GuideManager::TriggerEvent("Panel_Show");
  GuideManager::TriggerEvent("Panel_Hide");
  engine->RunFrames(1, 0.25);
  GuideManager::TriggerEvent("Panel_Show");
  // Showing puts the opacity back but does not end the running fade, which goes on over the next
  // frames and reaches zero while the status stays Shown.
  EXPECT_FLOAT_EQ(Alpha(*panel), 0.8f);
  engine->RunFrames(4, 0.25);
  EXPECT_EQ(panel->status, ElementStatus::Shown);
  EXPECT_FLOAT_EQ(Alpha(*panel), 0);
}

// The hide event an already shown element fires from Show may end the element at once.
TEST_F(GuideElementTest, AnElementDestroyedByTheHideEventItFiresIsLeftAlone) {
  // Makes the next Show fire the hide event as well, which the destroyer below answers by removing
  // the panel while Show is still running.
  panel->alreadyShown = 1;
  EventProbe* hideEvent = AddProbe("Panel_Hide");
  engine->CreateGameObject("destroyer")
      .AddComponent<guide_test::ImmediateDestroyer>("Panel_Hide", panel->gameObject());
  GuideManager::TriggerEvent("Panel_Show");
  EXPECT_EQ(hideEvent->count(), 1);
  // Looked up by name, since the panel pointer must not be used once its object is destroyed.
  EXPECT_EQ(engine->Find("Panel"), nullptr);
}

TEST_F(GuideElementTest, HideImmediatelyAndWithoutAnimation) {
  GuideManager::TriggerEvent("Panel_Show");
  panel->HideWithoutAnimation();
  // This variant clears only the opacity and the input blocking and leaves the status alone;
  // HideImmediately below changes the status too.
  EXPECT_EQ(panel->status, ElementStatus::Shown);
  EXPECT_FLOAT_EQ(Alpha(*panel), 0);
  EXPECT_FALSE(BlocksInput(*panel));

  GuideManager::TriggerEvent("Panel_Show");
  panel->HideImmediately();
  EXPECT_EQ(panel->status, ElementStatus::Hidden);
  EXPECT_FLOAT_EQ(Alpha(*panel), 0);
}

TEST_F(GuideElementTest, ADisabledElementIgnoresItsEventsUntilEnabledAgain) {
  panel->SetEnabled(false);
  // Nobody is listening at this point, so the same event has to be fired again after enabling.
  GuideManager::TriggerEvent("Panel_Show");
  EXPECT_EQ(panel->status, ElementStatus::Hidden);
  panel->SetEnabled(true);
  GuideManager::TriggerEvent("Panel_Show");
  EXPECT_EQ(panel->status, ElementStatus::Shown);
}

TEST_F(GuideElementTest, ListeningIsLoggedWithDebugEvents) {
  EXPECT_TRUE(log->Contains(platform::LogLevel::Info, "Panel listening on Panel_Show to show"));
  EXPECT_TRUE(log->Contains(platform::LogLevel::Info, "Panel listening on Panel_Hide to hide"));
  panel->SetEnabled(false);
  EXPECT_TRUE(
      log->Contains(platform::LogLevel::Info, "Panel stopped listening on Panel_Show to show"));
  EXPECT_TRUE(
      log->Contains(platform::LogLevel::Info, "Panel stopped listening on Panel_Hide to hide"));
}

// An element switched off with its object cannot run a fade; it ends transparent at once.
TEST_F(GuideElementTest, HidingOnAnInactiveObjectEndsTheFadeAtOnce) {
  GuideManager::TriggerEvent("Panel_Show");
  panel->gameObject().SetActive(false);
  // Called directly and not through the event, so the test does not depend on whether a
  // switched-off element still listens.
  panel->Hide();
  EXPECT_EQ(panel->status, ElementStatus::Hidden);
  EXPECT_FLOAT_EQ(Alpha(*panel), 0);
  // Starting the fade anyway would show up as a coroutine error, so its absence proves that the
  // fade was skipped.
  EXPECT_FALSE(log->Contains(platform::LogLevel::Error, "Coroutine"));
}

TEST_F(GuideElementTest, EventNamesAreCheckedAgainstTheRegistry) {
  GuideManager::AddTriggerElements({" ", "Known_Show"});
  panel->SetEventToShow("Known_Show");
  EXPECT_EQ(panel->EventToShow(), "Known_Show");
  panel->SetEventToHide("Unknown_Hide");
  // The unknown name is not stored and the earlier Panel_Hide is not kept either; the element
  // falls back to the name for no event.
  EXPECT_EQ(panel->EventToHide(), " ");
  EXPECT_TRUE(log->Contains(platform::LogLevel::Warning, "Trigger Event not defined on Panel"));
}

// " " names no event: an already-shown element without a hide event must not reach the elements
// that show or hide on " ", and nothing registers on it.
TEST_F(GuideElementTest, TheNoEventNameIsNeitherHeardNorFired) {
  // Idle would show, and Open would hide, if the one-space name were ever fired as a real event;
  // Seen is the element that could fire it.
  GuideElement* idle = AddElement("Idle", " ", "Idle_Hide");
  GuideElement* open = AddElement("Open", "Open_Show", " ");
  AddElement("Seen", "Seen_Show", " ", [](GuideElement& e) { e.alreadyShown = 1; });
  GuideManager::TriggerEvent("Open_Show");
  // Limits the log check below to what Seen_Show causes, leaving out messages from the setup.
  log->Clear();

  GuideManager::TriggerEvent("Seen_Show");
  EXPECT_EQ(idle->status, ElementStatus::Hidden);
  EXPECT_EQ(open->status, ElementStatus::Shown);
  EXPECT_FALSE(log->Contains(platform::LogLevel::Info, "  Triggered"));
  // Three elements carry this name, yet none of them may have created an entry for it.
  EXPECT_EQ(GuideManager::Instance()->Events().count(" "), 0u);
}

TEST_F(GuideElementTest, AMissingCanvasGroupIsReported) {
  GuideElement* bare = nullptr;
  Build("Bare", [&](engine::GameObject& o) {
    bare = o.AddComponent<GuideElement>();
    bare->eventToShow = "Bare_Show";
  });
  EXPECT_TRUE(log->Contains(platform::LogLevel::Error, "GuideElement on Bare needs a CanvasGroup"));
  GuideManager::TriggerEvent("Bare_Show");
  // The missing group is reported when the element is built, but it still listens and changes its
  // status.
  EXPECT_EQ(bare->status, ElementStatus::Shown);
}

}  // namespace
