/*
 * Plays one sample controller frame by frame and checks which state the animator is in and how far
 * it has got. Tests set parameters or call Play, run frames of 0.25 s, then read the state of
 * layer 0, whose normalized time is the elapsed time, scaled by speed, divided by the state's
 * length. Transitions are evaluated during a frame, so a parameter takes effect only after the
 * next one has run. Log output is captured to check the messages for wrong names, types and
 * layers.
 */
#include "engine/animation/animator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/engine.h"
#include "platform/capture_log_sink.h"

namespace {

using namespace engine;

// Intro plays once (1 s) and goes on to a looping Idle (0.5 s) when "loop" is set; the trigger
// "start" leads from any state to FadeOut (1 s); Idle leaves for Done halfway through a round
// once "leave" is set; "level" above 0.5 or "step" equal to 3 lead from FadeOut to Done.
constexpr const char* kLogo = R"({
  "parameters": [ {"name": "loop", "type": "bool"}, {"name": "start", "type": "trigger"},
                  {"name": "leave", "type": "bool"}, {"name": "level", "type": "float"},
                  {"name": "step", "type": "int"} ],
  "states": [ {"name": "Intro", "length": 1}, {"name": "Idle", "length": 0.5, "loop": true},
              {"name": "FadeOut", "length": 1}, {"name": "Done", "length": 0} ],
  "transitions": [
    {"from": "Intro", "to": "Idle", "exitTime": 1, "conditions": [{"parameter": "loop", "mode": "if"}]},
    {"from": "*", "to": "FadeOut", "conditions": [{"parameter": "start", "mode": "if"}]},
    {"from": "Idle", "to": "Done", "exitTime": 0.5, "conditions": [{"parameter": "leave", "mode": "if"}]},
    {"from": "FadeOut", "to": "Done", "conditions": [{"parameter": "level", "mode": "greater", "threshold": 0.5}]},
    {"from": "FadeOut", "to": "Done", "conditions": [{"parameter": "step", "mode": "equals", "threshold": 3}]} ]
})";

// The members build on one another: the engine creates the object and the object creates the
// animator, so their order of declaration matters. The controller is set in the constructor body,
// after all of them exist.
class AnimatorTest : public ::testing::Test {
 protected:
  AnimatorTest() {
    platform::Log::AddSink(sink);
    animator->SetController(
        std::make_shared<const AnimatorController>(AnimatorController::FromJson(kLogo).Value()));
  }
  // The log is shared by the process, so the sink must be taken out again or later tests would go
  // on writing into it.
  ~AnimatorTest() override { platform::Log::RemoveSink(sink.get()); }

  AnimatorStateInfo State() const { return animator->GetCurrentAnimatorStateInfo(0); }
  void Frames(int n) { engine.RunFrames(n, 0.25); }

  std::shared_ptr<platform::CaptureLogSink> sink = std::make_shared<platform::CaptureLogSink>();
  Engine engine;
  GameObject& object = engine.CreateGameObject("logo");
  Animator* animator = object.AddComponent<Animator>();
};

TEST_F(AnimatorTest, StartsInTheDefaultStateAndAdvancesWithTheFrameTime) {
  EXPECT_TRUE(State().IsName("Intro"));
  EXPECT_TRUE(State().IsName("Base Layer.Intro"));
  EXPECT_FALSE(State().IsName("Idle"));
  // Two frames are 0.5 s, half of Intro's 1 s.
  Frames(2);
  EXPECT_FLOAT_EQ(State().normalizedTime, 0.5f);
  EXPECT_FLOAT_EQ(State().length, 1.f);
}

TEST_F(AnimatorTest, AStateThatDoesNotLoopStaysPlayedOut) {
  // Six frames are 1.5 s, past Intro's end at 1 s. The transition to Idle has reached its exit
  // time, but "loop" is still false and holds it back.
  Frames(6);
  EXPECT_TRUE(State().IsName("Intro"));
  EXPECT_GE(State().normalizedTime, 1.f);
}

TEST_F(AnimatorTest, ExitTimeWaitsForTheEndOfTheState) {
  animator->SetBool("loop", true);
  // 0.75 of Intro has played, so the condition is met but the exit time of 1 is not.
  Frames(3);
  EXPECT_TRUE(State().IsName("Intro"));
  Frames(1);  // Intro reaches its end in this step
  EXPECT_TRUE(State().IsName("Idle"));
  EXPECT_FLOAT_EQ(State().normalizedTime, 0.f);
}

TEST_F(AnimatorTest, AConditionMetAfterTheExitTimeStillLeads) {
  // The exit time passed in the fourth frame without the condition being met. In a state that does
  // not loop it stays passed, so setting the condition later is enough.
  Frames(6);
  animator->SetBool("loop", true);
  Frames(1);
  EXPECT_TRUE(State().IsName("Idle"));
}

TEST_F(AnimatorTest, LoopingStatesCountRoundsPastOne) {
  animator->Play("Idle");
  Frames(5);
  EXPECT_TRUE(State().IsName("Idle"));
  // 5 * 0.25 s / 0.5 s = 2.5: two full rounds and a half. The whole part counts the rounds and is
  // not cut off.
  EXPECT_FLOAT_EQ(State().normalizedTime, 2.5f);
  EXPECT_TRUE(State().loop);
}

// In a looping state the exit time is a point in each round, here 0.5, 1.5 and 2.5. A condition
// set between two passings has to wait for the next one, unlike in a state that plays once.
TEST_F(AnimatorTest, ALoopingExitTimeWaitsForTheNextPassingOfThePoint) {
  animator->Play(
      "Idle");  // a frame is half a round; the exit point lies halfway through each round
  Frames(3);    // normalized 1.5: the point has just passed
  animator->SetBool("leave", true);
  Frames(1);  // 2.0
  EXPECT_TRUE(State().IsName("Idle"));
  Frames(1);  // 2.5: passes the point again
  EXPECT_TRUE(State().IsName("Done"));
}

TEST_F(AnimatorTest, ATriggerLeadsOnceAndIsUsedUp) {
  animator->SetTrigger("start");
  Frames(1);
  EXPECT_TRUE(State().IsName("FadeOut"));

  // Going back to Intro shows that the trigger was cleared when the transition took it. Were it
  // still set, the transition from any state would lead to FadeOut again in the next frame.
  animator->Play("Intro");
  Frames(1);
  EXPECT_TRUE(State().IsName("Intro"));
}

TEST_F(AnimatorTest, ATriggerWaitsUntilATransitionUsesItOrItIsReset) {
  animator->SetTrigger("start");
  animator->ResetTrigger("start");
  Frames(1);
  EXPECT_TRUE(State().IsName("Intro"));
}

TEST_F(AnimatorTest, TransitionsFromAnyStateDoNotRestartTheirTarget) {
  animator->Play("FadeOut");
  Frames(1);
  animator->SetTrigger("start");
  Frames(1);
  EXPECT_TRUE(State().IsName("FadeOut"));
  // Two frames of 0.25 s have added up to 0.5. A restart of FadeOut by the second frame would have
  // brought the time back to 0.
  EXPECT_FLOAT_EQ(State().normalizedTime, 0.5f);
}

TEST_F(AnimatorTest, FloatAndIntegerConditions) {
  animator->Play("FadeOut");
  // Exactly the threshold, which shows that "greater" is a strict comparison.
  animator->SetFloat("level", 0.5f);
  Frames(1);
  EXPECT_TRUE(State().IsName("FadeOut"));  // not above the threshold
  animator->SetInteger("step", 3);
  Frames(1);
  EXPECT_TRUE(State().IsName("Done"));
  EXPECT_FLOAT_EQ(State().normalizedTime, 1.f);  // a state of length 0 has played out
  EXPECT_EQ(animator->GetInteger("step"), 3);
  EXPECT_FLOAT_EQ(animator->GetFloat("level"), 0.5f);
}

TEST_F(AnimatorTest, SpeedScalesTheSteps) {
  animator->speed = 2.f;
  // 0.25 s * speed 2 / length 1 = 0.5; with speed 0 the later frames add nothing.
  Frames(1);
  EXPECT_FLOAT_EQ(State().normalizedTime, 0.5f);
  animator->speed = 0.f;
  Frames(4);
  EXPECT_FLOAT_EQ(State().normalizedTime, 0.5f);
}

TEST_F(AnimatorTest, UnscaledAnimatorsIgnoreTheTimeScale) {
  // A time scale of 0 stops scaled time, so the first frame moves nothing. In unscaled mode the
  // same frame counts its full 0.25 s.
  engine.time().SetTimeScale(0);
  Frames(1);
  EXPECT_FLOAT_EQ(State().normalizedTime, 0.f);
  animator->updateMode = AnimatorUpdateMode::UnscaledTime;
  Frames(1);
  EXPECT_FLOAT_EQ(State().normalizedTime, 0.25f);
}

TEST_F(AnimatorTest, ReenablingStartsOverUnlessTheStateIsKept) {
  animator->SetBool("loop", true);
  Frames(2);
  animator->SetEnabled(false);
  Frames(2);
  EXPECT_FLOAT_EQ(State().normalizedTime, 0.5f);  // frozen while disabled
  animator->SetEnabled(true);
  // Enabling starts the default state over and also puts parameters back to their defaults, which
  // is why "loop" is false again.
  EXPECT_FLOAT_EQ(State().normalizedTime, 0.f);
  EXPECT_FALSE(animator->GetBool("loop"));

  // With this flag, disabling keeps the position. It is tested by deactivating the whole object,
  // which disables the animator as well: the one frame before it gives 0.25, and that remains.
  animator->keepAnimatorStateOnDisable = true;
  Frames(1);
  object.SetActive(false);
  object.SetActive(true);
  EXPECT_FLOAT_EQ(State().normalizedTime, 0.25f);
}

TEST_F(AnimatorTest, UnknownNamesAreLoggedAndChangeNothing) {
  animator->SetBool("lopo", true);
  // The parameter exists but is a float, so the call is refused with a message of its own,
  // different from the one for an unknown name.
  animator->SetBool("level", true);
  animator->Play("Nowhere");

  EXPECT_TRUE(sink->Contains(platform::LogLevel::Warning,
                             "Animator on 'logo': parameter 'lopo' does not exist"));
  EXPECT_TRUE(sink->Contains(platform::LogLevel::Warning,
                             "Animator on 'logo': parameter 'level' is a float, not a bool"));
  EXPECT_TRUE(sink->Contains(platform::LogLevel::Warning,
                             "Animator on 'logo' has no state 'Nowhere' to play"));
  EXPECT_TRUE(State().IsName("Intro"));
}

TEST_F(AnimatorTest, OnlyLayerZeroExists) {
  // Asking for another layer logs a warning and returns a state that does not match Intro,
  // although layer 0 is playing it.
  EXPECT_FALSE(animator->GetCurrentAnimatorStateInfo(1).IsName("Intro"));
  EXPECT_TRUE(
      sink->Contains(platform::LogLevel::Warning, "Animator on 'logo' has only layer 0, not 1"));
}

TEST_F(AnimatorTest, WithoutAControllerThereIsNoState) {
  animator->SetController(nullptr);
  Frames(1);
  EXPECT_EQ(animator->runtimeAnimatorController(), nullptr);
  // The empty state must not match even the empty name, or code comparing with an unset name would
  // take it for a real state.
  EXPECT_FALSE(State().IsName(""));
  EXPECT_EQ(State().normalizedTime, 0.f);
  animator->SetBool("loop", true);
  EXPECT_TRUE(sink->Contains(platform::LogLevel::Warning,
                             "Animator on 'logo' has no controller; parameter 'loop'"));
}

TEST_F(AnimatorTest, ControllersComeFromJsonText) {
  const std::string json = animator->controllerJson();
  // Empty text removes the controller and is not reported as broken JSON.
  animator->SetControllerJson("");
  EXPECT_EQ(animator->runtimeAnimatorController(), nullptr);
  EXPECT_EQ(animator->controllerJson(), "");

  animator->SetControllerJson(json);
  ASSERT_NE(animator->runtimeAnimatorController(), nullptr);
  EXPECT_EQ(animator->runtimeAnimatorController()->states.size(), 4u);

  animator->SetControllerJson(R"({"states": []})");
  EXPECT_TRUE(
      sink->Contains(platform::LogLevel::Error, "Animator on 'logo': animator controller:"));
  // A controller that fails to parse is logged and leaves the earlier one in place, so its four
  // states are still there.
  EXPECT_EQ(animator->runtimeAnimatorController()->states.size(), 4u);
}

}  // namespace
