#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/physics/trigger_recorder.h"
#include "platform/capture_log_sink.h"

namespace {

using engine::BoxCollider;
using engine::GameObject;
using engine::Quaternion;
using engine::SphereCollider;
using engine::Vector3;
using engine_test::TriggerRecorder;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// A unit trigger box "trigger" at the origin and a ball "ball" (radius 0.5) that the tests move
// about; both objects carry a recorder.
class TriggerTest : public ::testing::Test {
 protected:
  TriggerTest() {
    trigger_ = &Object("trigger", Vector3::zero());
    triggerBox_ = trigger_->AddComponent<BoxCollider>();
    triggerBox_->isTrigger = true;
    ball_ = &Object("ball", {-3, 0, 0});
    ballCollider_ = ball_->AddComponent<SphereCollider>();
  }

  GameObject& Object(const char* name, const Vector3& position) {
    GameObject& object = engine_.CreateGameObject(name);
    object.transform().SetPosition(position);
    recorders_.push_back(object.AddComponent<TriggerRecorder>(journal_));
    return object;
  }

  // Runs one frame and returns the messages raised since the last call.
  std::vector<std::string> Frame() {
    engine_.Tick(1.0 / 60);
    return Take();
  }
  std::vector<std::string> Take() { return std::exchange(journal_, {}); }
  void MoveBall(float x) { ball_->transform().SetPosition({x, 0, 0}); }

  // Declared before the engine: its teardown still ends contacts, and the recorders write here.
  std::vector<std::string> journal_;
  engine::Engine engine_;
  std::vector<TriggerRecorder*> recorders_;
  GameObject* trigger_;
  BoxCollider* triggerBox_;
  GameObject* ball_;
  SphereCollider* ballCollider_;
};

TEST_F(TriggerTest, EnterStayAndExitFollowTheBallThroughTheVolume) {
  EXPECT_THAT(Frame(), IsEmpty());
  MoveBall(-0.9f);
  EXPECT_THAT(Frame(), ElementsAre("trigger.Enter(ball)", "ball.Enter(trigger)"));
  MoveBall(0);
  EXPECT_THAT(Frame(), ElementsAre("trigger.Stay(ball)", "ball.Stay(trigger)"));
  MoveBall(0.9f);
  EXPECT_THAT(Frame(), ElementsAre("trigger.Stay(ball)", "ball.Stay(trigger)"));
  MoveBall(1.1f);
  EXPECT_THAT(Frame(), ElementsAre("trigger.Exit(ball)", "ball.Exit(trigger)"));
  EXPECT_THAT(Frame(), IsEmpty());
}

TEST_F(TriggerTest, DisablingAColliderWhileInsideEndsTheContactAtOnce) {
  MoveBall(0);
  Frame();
  ballCollider_->SetEnabled(false);
  EXPECT_THAT(Take(), ElementsAre("trigger.Exit(ball)", "ball.Exit(trigger)"));
  EXPECT_THAT(Frame(), IsEmpty());
  ballCollider_->SetEnabled(true);
  EXPECT_THAT(Frame(), ElementsAre("trigger.Enter(ball)", "ball.Enter(trigger)"));

  trigger_->SetActive(false);
  EXPECT_THAT(Take(), ElementsAre("trigger.Exit(ball)", "ball.Exit(trigger)"));
  EXPECT_THAT(Frame(), IsEmpty());
}

TEST_F(TriggerTest, DestroyingAnObjectWhileInsideEndsTheContact) {
  MoveBall(0);
  Frame();
  engine_.Destroy(ball_);
  // Destruction happens at the end of the frame; the contact still stays in that frame.
  EXPECT_THAT(Frame(), ElementsAre("trigger.Stay(ball)", "ball.Stay(trigger)", "trigger.Exit(ball)",
                                   "ball.Exit(trigger)"));
  EXPECT_THAT(Frame(), IsEmpty());
  EXPECT_EQ(engine_.system<engine::PhysicsWorld>().contactCount(), 0);
  EXPECT_EQ(engine_.system<engine::PhysicsWorld>().colliderCount(), 1);

  GameObject& other = Object("other", Vector3::zero());
  other.AddComponent<SphereCollider>();
  Frame();
  engine_.DestroyImmediate(trigger_);
  EXPECT_THAT(Take(), ElementsAre("trigger.Exit(other)", "other.Exit(trigger)"));
}

// A small trigger ball carried by a moving parent (a collider travelling with a camera), made
// while its parent already stands inside the volume: it enters at its first frame, stays while
// the parent moves within, and leaves once when the parent walks out; a disabled volume is never
// entered.
TEST_F(TriggerTest, ACarriedColliderMadeInsideEntersOnceAndLeavesWithItsCarrier) {
  GameObject& carrier = engine_.CreateGameObject("carrier");
  carrier.transform().SetPosition({0.2f, 0, 0});
  GameObject& probe = Object("probe", Vector3::zero());
  probe.transform().SetParent(&carrier.transform(), false);
  auto* probeBall = probe.AddComponent<SphereCollider>();
  probeBall->radius = 0.05f;
  probeBall->isTrigger = true;
  EXPECT_THAT(Frame(), UnorderedElementsAre("trigger.Enter(probe)", "probe.Enter(trigger)"));
  for (float x : {0.3f, 0.1f, -0.2f}) {
    carrier.transform().SetPosition({x, 0, 0});
    EXPECT_THAT(Frame(), UnorderedElementsAre("trigger.Stay(probe)", "probe.Stay(trigger)"));
  }
  carrier.transform().SetPosition({-0.6f, 0, 0});
  EXPECT_THAT(Frame(), UnorderedElementsAre("trigger.Exit(probe)", "probe.Exit(trigger)"));
  EXPECT_THAT(Frame(), IsEmpty());

  triggerBox_->SetEnabled(false);
  carrier.transform().SetPosition({0, 0, 0});
  EXPECT_THAT(Frame(), IsEmpty());
  EXPECT_THAT(Frame(), IsEmpty());
}

TEST_F(TriggerTest, TurnedAndScaledBoxesOverlapAsOrientedBoxes) {
  // A long thin trigger (4 x 1) and a unit box up and to the left of the trigger's centre.
  trigger_->transform().SetLocalScale({4, 1, 1});
  GameObject& block = Object("block", {-1.1f, 1.5f, 0});
  BoxCollider* blockBox = block.AddComponent<BoxCollider>();
  Take();

  EXPECT_THAT(Frame(), IsEmpty());  // lying along x it stays below the block
  trigger_->transform().SetRotation(Quaternion::Euler(0, 0, 45));  // along (1, 1): beside the block
  EXPECT_TRUE(triggerBox_->bounds().Intersects(blockBox->bounds()));
  EXPECT_THAT(Frame(), IsEmpty());
  trigger_->transform().SetRotation(Quaternion::Euler(0, 0, -45));  // along (-1, 1): through it
  EXPECT_THAT(Frame(), ElementsAre("trigger.Enter(block)", "block.Enter(trigger)"));
  trigger_->transform().SetRotation(Quaternion::Euler(0, 0, 45));
  EXPECT_THAT(Frame(), ElementsAre("trigger.Exit(block)", "block.Exit(trigger)"));
}

TEST_F(TriggerTest, OnlyPairsWithATriggerOnDifferentBodiesMakeContact) {
  triggerBox_->isTrigger = false;
  MoveBall(0);
  EXPECT_THAT(Frame(), IsEmpty());  // two solid colliders

  // A second, trigger collider on the same object meets the ball but not its own object's box.
  trigger_->AddComponent<SphereCollider>()->isTrigger = true;
  EXPECT_THAT(Frame(), UnorderedElementsAre("trigger.Enter(ball)", "ball.Enter(trigger)"));

  // Colliders of one rigidbody do not meet each other either.
  trigger_->AddComponent<engine::Rigidbody>();
  GameObject& part = engine_.CreateGameObject("part");
  part.transform().SetParent(&trigger_->transform(), false);
  part.AddComponent<SphereCollider>()->isTrigger = true;
  EXPECT_THAT(Frame(),
              UnorderedElementsAre("trigger.Stay(ball)", "ball.Stay(trigger)", "ball.Enter(part)"));
  EXPECT_EQ(engine_.system<engine::PhysicsWorld>().contactCount(), 2);
}

TEST_F(TriggerTest, ClearingTheTriggerFlagEndsTheContact) {
  MoveBall(0);
  Frame();
  triggerBox_->isTrigger = false;
  EXPECT_THAT(Frame(), ElementsAre("trigger.Exit(ball)", "ball.Exit(trigger)"));
}

TEST_F(TriggerTest, AHandlerThatEndsTheContactStopsItsMessages) {
  recorders_[0]->onEnter = [this](engine::Collider&) { ballCollider_->SetEnabled(false); };
  MoveBall(0);
  // The ball's own recorder does not get the enter: the contact ended before its turn.
  EXPECT_THAT(Frame(),
              ElementsAre("trigger.Enter(ball)", "trigger.Exit(ball)", "ball.Exit(trigger)"));
  EXPECT_THAT(Frame(), IsEmpty());
}

TEST_F(TriggerTest, AFailingHandlerIsLoggedAndTheOthersStillRun) {
  auto log = std::make_shared<platform::CaptureLogSink>();
  platform::ScopedLogSink scope(log);
  recorders_[0]->onEnter = [](engine::Collider&) { throw std::runtime_error("boom"); };
  ball_->AddComponent<TriggerRecorder>(journal_);
  MoveBall(0);
  EXPECT_THAT(Frame(),
              ElementsAre("trigger.Enter(ball)", "ball.Enter(trigger)", "ball.Enter(trigger)"));
  EXPECT_TRUE(log->Contains(platform::LogLevel::Error,
                            "OnTriggerEnter of a component on 'trigger' failed: boom"));
}

}  // namespace
