/*
 * Runs the countdown triggers on a clock of fixed half-second frames and compares the exact times
 * at which probes hear their events. HelperTimedTrigger begins its countdown by itself in the
 * first frame, while TimeDelayTrigger waits for StartDelayTriggers. The expected times are
 * therefore the moment of the start plus the delay, with the first frame at 0.5 s. Fixtures add
 * the manager and then the probes before the trigger, so that even an event fired at once is
 * heard.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "guide/helper_timed_trigger.h"
#include "guide/time_delay_trigger.h"
#include "guide_fixture.h"

namespace {

using guide_test::EventProbe;
using guide_test::GuideFixture;
using ::testing::DoubleEq;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Frames are 0.5 s long, so countdowns of whole and half seconds end on exact frames.
class HelperTimedTriggerTest : public GuideFixture {
 protected:
  HelperTimedTriggerTest() {
    AddManager();
    fired = AddProbe("Tip_OnHelperTimerToShow");
  }
  HelperTimedTrigger* AddTip(bool useDelayToShow, float countdownTimer) {
    HelperTimedTrigger* trigger = nullptr;
    // The fields are set while the object is switched off, so the trigger is enabled with its
    // final values.
    Build("Tip", [&](engine::GameObject& o) {
      trigger = o.AddComponent<HelperTimedTrigger>();
      trigger->useDelayToShow = useDelayToShow;
      trigger->countdownTimer = countdownTimer;
    });
    return trigger;
  }
  EventProbe* fired = nullptr;
};

TEST_F(HelperTimedTriggerTest, TheCountdownStartsWithTheTriggerAndFiresOnce) {
  HelperTimedTrigger* tip = AddTip(true, 2);
  Tick();  // frame 1 at 0.5 s: Start begins the countdown
  EXPECT_TRUE(tip->isRunning());
  // The starting frame already takes its own 0.5 s off the 2 s.
  EXPECT_FLOAT_EQ(tip->currentDelay, 1.5f);
  Tick(6);
  // The countdown began at 0.5 s and lasts 2 s. The clock runs on to 3.5 s to show that no second
  // event follows.
  EXPECT_THAT(fired->times, ElementsAre(DoubleEq(2.5)));
  EXPECT_FALSE(tip->isRunning());
  EXPECT_TRUE(log->Contains(platform::LogLevel::Info,
                            "Tip Started Countdown for event Tip_OnHelperTimerToShow: 2.0"));
  EXPECT_TRUE(
      log->Contains(platform::LogLevel::Info, "Tip Triggered event Tip_OnHelperTimerToShow"));
}

TEST_F(HelperTimedTriggerTest, ADelayOfZeroFiresInTheFrameItStarts) {
  AddTip(true, 0);
  Tick();
  // Frame 1 is the one in which Start runs, so a delay of zero costs no further frame.
  EXPECT_THAT(fired->frames, ElementsAre(1));
}

TEST_F(HelperTimedTriggerTest, WithoutTheDelayFlagNothingFires) {
  HelperTimedTrigger* tip = AddTip(false, 2);
  Tick(6);
  // The cleared flag has already set the timer to 0, and even an explicit start must not treat
  // that as a delay of zero and fire.
  tip->TriggerOn();
  Tick(6);
  EXPECT_FLOAT_EQ(tip->countdownTimer, 0);
  EXPECT_EQ(fired->count(), 0);
}

TEST_F(HelperTimedTriggerTest, TriggerOnTwiceWithinTheCountdownFiresOnce) {
  HelperTimedTrigger* tip = AddTip(true, 2);
  Tick();
  // Called at 0.5 s and again at 1.0 s while the countdown runs, it changes nothing. A restart at
  // 1.0 s would have moved the event to 3.0 s.
  tip->TriggerOn();
  Tick();
  tip->TriggerOn();
  Tick(8);
  EXPECT_THAT(fired->times, ElementsAre(DoubleEq(2.5)));
}

TEST_F(HelperTimedTriggerTest, TriggerOffStopsTheCountdownAndTriggerOnStartsAFullOne) {
  HelperTimedTrigger* tip = AddTip(true, 2);
  Tick(2);
  tip->TriggerOff();
  EXPECT_FALSE(tip->isRunning());
  Tick(6);
  EXPECT_EQ(fired->count(), 0);
  tip->TriggerOn();  // at 4.0 s
  Tick(6);
  // The countdown was stopped at 1.0 s. The new one takes the full 2 s from 4.0 s; resuming the
  // remainder would have fired sooner.
  EXPECT_THAT(fired->times, ElementsAre(DoubleEq(6.0)));
}

TEST_F(HelperTimedTriggerTest, ACountdownEndsWithoutFiringWhenItsObjectIsSwitchedOff) {
  HelperTimedTrigger* tip = AddTip(true, 2);
  Tick(2);
  tip->gameObject().SetActive(false);
  Tick(6);
  EXPECT_EQ(fired->count(), 0);
  // Switching the object on again does not revive the countdown, so an explicit TriggerOn is
  // needed, and it counts the full 2 s.
  tip->gameObject().SetActive(true);
  EXPECT_FALSE(tip->isRunning());
  tip->TriggerOn();  // at 4.0 s
  Tick(6);
  EXPECT_THAT(fired->times, ElementsAre(DoubleEq(6.0)));
}

TEST_F(HelperTimedTriggerTest, ACountdownEndsWithoutFiringWhenItsObjectIsDestroyed) {
  HelperTimedTrigger* tip = AddTip(true, 1.5f);
  // Begun at 0.5 s, the countdown is due at 2.0 s and the clock stands at 1.5 s, so the next frame
  // would have fired it.
  Tick(3);  // one frame to go
  engine::Destroy(&tip->gameObject());
  Tick(4);
  EXPECT_EQ(fired->count(), 0);
}

class TimeDelayTriggerTest : public GuideFixture {
 protected:
  TimeDelayTriggerTest() {
    AddManager();
    shown = AddProbe("Toast_OnTimerToShow");
    hidden = AddProbe("Toast_OnTimerToHide");
  }
  // The GuideElement has to be on the same object, since the trigger switches itself off without
  // one. The closing Tick leaves the clock at 0.5 s, from which the tests count.
  TimeDelayTrigger* AddToast(bool useShow, float delayToShow, bool useHide, float delayToHide) {
    TimeDelayTrigger* trigger = nullptr;
    Build("Toast", [&](engine::GameObject& o) {
      o.AddComponent<engine::CanvasGroup>();
      element = o.AddComponent<GuideElement>();
      element->eventToShow = "Toast_OnTimerToShow";
      element->eventToHide = "Toast_OnTimerToHide";
      trigger = o.AddComponent<TimeDelayTrigger>();
      trigger->useDelayToShow = useShow;
      trigger->delayToShow = delayToShow;
      trigger->useDelayToHide = useHide;
      trigger->delayToHide = delayToHide;
    });
    Tick();  // Start
    return trigger;
  }
  EventProbe* shown = nullptr;
  EventProbe* hidden = nullptr;
  GuideElement* element = nullptr;
};

TEST_F(TimeDelayTriggerTest, BothDelaysCountFromTheSameStart) {
  TimeDelayTrigger* toast = AddToast(true, 2, true, 10);
  toast->StartDelayTriggers();  // at 0.5 s
  EXPECT_TRUE(toast->alreadyShowing);
  Tick(4);
  EXPECT_EQ(element->status, ElementStatus::Shown);
  Tick(16);
  EXPECT_THAT(shown->times, ElementsAre(DoubleEq(2.5)));
  // Hiding is due 10 s after the start, at 10.5 s, and not 10 s after the show, which would be
  // 12.5 s.
  EXPECT_THAT(hidden->times, ElementsAre(DoubleEq(10.5)));
  EXPECT_EQ(element->status, ElementStatus::Hidden);
  EXPECT_FALSE(toast->alreadyShowing);
}

TEST_F(TimeDelayTriggerTest, NothingCountsBeforeStartDelayTriggers) {
  // With a show delay of zero, a start would fire immediately, so the silence proves that none
  // took place.
  AddToast(true, 0, true, 1);
  Tick(10);
  EXPECT_THAT(shown->times, IsEmpty());
  EXPECT_THAT(hidden->times, IsEmpty());
}

TEST_F(TimeDelayTriggerTest, APendingShowIsNotStartedTwiceButHideCountdownsOverlap) {
  TimeDelayTrigger* toast = AddToast(true, 2, true, 3);
  toast->StartDelayTriggers();  // at 0.5 s
  Tick(2);
  // The show is still pending, so its second start is ignored. The hide has no such guard: 0.5 s
  // and 1.5 s plus 3 s give two events.
  toast->StartDelayTriggers();  // at 1.5 s
  Tick(10);
  EXPECT_THAT(shown->times, ElementsAre(DoubleEq(2.5)));
  EXPECT_THAT(hidden->times, ElementsAre(DoubleEq(3.5), DoubleEq(4.5)));
}

TEST_F(TimeDelayTriggerTest, ADelayOfZeroShowsAtOnceAndFlagsOffMeanNoCountdown) {
  TimeDelayTrigger* toast = AddToast(true, 0, false, 10);
  // The 10 passed in was reset because its flag is off.
  EXPECT_FLOAT_EQ(toast->delayToHide, 0);
  toast->StartDelayTriggers();
  // No frame has run since the start, so the event was fired inside StartDelayTriggers itself.
  EXPECT_EQ(shown->count(), 1);
  EXPECT_EQ(element->status, ElementStatus::Shown);
  // Thirty frames are 15 s, well past the 10 s that was passed in for hiding.
  Tick(30);
  EXPECT_EQ(hidden->count(), 0);
  // Without a hide countdown the show stays pending.
  EXPECT_TRUE(toast->alreadyShowing);
}

TEST_F(TimeDelayTriggerTest, AListenerMayDestroyTheTriggerWithTheEventItFires) {
  TimeDelayTrigger* toast = AddToast(true, 0, true, 1);
  engine::GameObject& object = toast->gameObject();
  // It registers after the probe and the element, so the probe hears the event before the object
  // goes. The hide is due at 1.5 s, the second of the three frames below, and the trigger is
  // destroyed while it is still firing.
  engine->CreateGameObject("destroyer")
      .AddComponent<guide_test::ImmediateDestroyer>("Toast_OnTimerToHide", object);
  toast->StartDelayTriggers();
  Tick(3);
  EXPECT_EQ(hidden->count(), 1);
  EXPECT_EQ(engine->Find("Toast"), nullptr);
  EXPECT_TRUE(log->Contains(platform::LogLevel::Info, "Toast Triggered event Toast_OnTimerToHide"));
}

// The object is active from the start, so the check runs as the component is added and no frame is
// needed.
TEST_F(TimeDelayTriggerTest, WithoutAGuideElementItSwitchesItselfOff) {
  TimeDelayTrigger* trigger = engine->CreateGameObject("Bare").AddComponent<TimeDelayTrigger>();
  EXPECT_FALSE(trigger->enabled());
  EXPECT_TRUE(
      log->Contains(platform::LogLevel::Error,
                    "Cannot run TimeDelayTrigger component if object is not GuideElement."));
}

TEST_F(TimeDelayTriggerTest, ValidationPointsTheElementsHideEventAtTheTrigger) {
  TimeDelayTrigger* toast = AddToast(true, 2, true, 10);
  element->eventToHide = " ";
  // The name is made known first, because an element accepts only event names that are on the
  // manager's list.
  GuideManager::AddTriggerElements({" ", "Toast_OnTimerToHide"});
  toast->Validate();
  EXPECT_EQ(element->EventToHide(), "Toast_OnTimerToHide");

  TimeDelayTrigger* bare = engine->CreateGameObject("Bare").AddComponent<TimeDelayTrigger>();
  // Adding it to a bare object had switched it off, so it is switched on by hand to let Validate
  // do so again.
  bare->SetEnabled(true);
  log->Clear();
  bare->Validate();
  EXPECT_FALSE(bare->enabled());
  EXPECT_TRUE(
      log->Contains(platform::LogLevel::Error,
                    "Cannot add TimeDelayTrigger component if object is not GuideElement."));
}

}  // namespace
