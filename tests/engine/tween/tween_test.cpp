/*
 * Checks single tweens from creation to death: when the start value is read, what a frame writes,
 * when completion fires, and what restart, rewind, pause, complete and kill leave behind. The
 * fixture fades a canvas group from 1 to 0, and ticks of known length move it so that alpha can be
 * worked out by hand. The shared completion counter tells a finished fade from one that was
 * stopped. The last test calls the ease curves directly, without an engine.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <vector>

#include "engine/core/transform.h"
#include "engine/engine.h"
#include "engine/tween/tween_system.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace {

using namespace engine;

// A canvas group at alpha 1, faded to 0.
class TweenTest : public ::testing::Test {
 protected:
  // The fade runs from creation, so a test may drop the returned pointer and leave the tween to
  // the tween system. A later OnComplete takes the place of the counting handler set here.
  std::shared_ptr<Tween> Fade(float duration) {
    auto tween = TweenAlpha(*group, 0.f, duration);
    tween->SetEase(Ease::Linear).OnComplete([this] { ++completions; });
    return tween;
  }
  TweenSystem& tweens() { return engine.system<TweenSystem>(); }

  Engine engine;
  GameObject& object = engine.CreateGameObject("panel");
  CanvasGroup* group = object.AddComponent<CanvasGroup>();
  int completions = 0;
};

struct TimingCase {
  const char* name;
  Ease ease;
  float duration;
  float delay;
  double step;
  std::vector<float> alphaAfterFrame;  // index 0: before any frame
  // The frame by whose end the handler must have run. A number past the end of the list, such as
  // 99, means that it must not run at all during the row.
  int completeFrame;
};

std::ostream& operator<<(std::ostream& out, const TimingCase& c) { return out << c.name; }

class TweenTiming : public TweenTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(TweenTiming, ValuesAtFrameBoundaries) {
  const TimingCase& c = GetParam();
  Fade(c.duration)->SetEase(c.ease).SetDelay(c.delay);

  for (std::size_t frame = 0; frame < c.alphaAfterFrame.size(); ++frame) {
    if (frame > 0) engine.Tick(c.step);
    EXPECT_NEAR(group->alpha(), c.alphaAfterFrame[frame], 1e-5) << "after frame " << frame;
    EXPECT_EQ(completions, static_cast<int>(frame) >= c.completeFrame ? 1 : 0)
        << "after frame " << frame;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Tween, TweenTiming,
    ::testing::Values(
        TimingCase{"linear", Ease::Linear, 1, 0, 0.25, {1, 0.75f, 0.5f, 0.25f, 0, 0, 0}, 4},
        TimingCase{"delay_then_linear",
                   Ease::Linear,
                   1,
                   0.5f,
                   0.25,
                   {1, 1, 1, 0.75f, 0.5f, 0.25f, 0, 0},
                   6},
        TimingCase{"time_past_the_delay_counts", Ease::Linear, 1, 0.1f, 0.25, {1, 0.85f, 0.6f}, 99},
        TimingCase{"out_quad", Ease::OutQuad, 1, 0, 0.25, {1, 0.5625f, 0.25f, 0.0625f, 0}, 4},
        TimingCase{"in_cubic", Ease::InCubic, 1, 0, 0.5, {1, 0.875f, 0}, 2},
        TimingCase{
            "zero_duration_completes_on_the_first_frame", Ease::Linear, 0, 0, 0.25, {1, 0, 0}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, SixtyFramesOfASixtiethCompleteOnTheSixtieth) {
  Fade(1.f);
  // 1/60 has no exact binary form, so sixty steps need not add up to exactly 1. The fade must
  // still finish on the 60th frame, not one late.
  engine.RunFrames(59, 1.0 / 60);
  EXPECT_EQ(completions, 0);
  EXPECT_GT(group->alpha(), 0.f);
  engine.Tick(1.0 / 60);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(group->alpha(), 0.f);
}

TEST_F(TweenTest, TheStartValueIsReadWhenTheDelayEnds) {
  Fade(1.f)->SetDelay(0.5f);
  engine.Tick(0.25);
  // Changed during the delay, so the fade must start from this 0.5 and not from the 1 it was
  // created at. One more frame ends the delay and the next runs a quarter of the fade: 0.5 x 0.75
  // = 0.375.
  group->SetAlpha(0.5f);
  engine.RunFrames(2, 0.25);  // 0.25 s into the tween
  EXPECT_FLOAT_EQ(group->alpha(), 0.375f);
}

TEST_F(TweenTest, ACompletedTweenIsKilledUnlessKept) {
  auto gone = Fade(0.5f);
  engine.RunFrames(2, 0.25);
  EXPECT_TRUE(gone->IsComplete());
  EXPECT_FALSE(gone->IsActive());
  // Restart does not revive a killed tween. The active count shows it, since one 0.25 s frame is
  // too short for a 0.5 s fade to complete again.
  gone->Restart();
  engine.Tick(0.25);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(tweens().activeCount(), 0u);
}

TEST_F(TweenTest, AKeptTweenReplaysAfterRestart) {
  auto kept = Fade(0.5f);
  // Without auto-kill a tween can be complete and active at the same time, which is what lets it
  // replay.
  kept->SetAutoKill(false);
  engine.RunFrames(3, 0.25);
  EXPECT_TRUE(kept->IsActive());
  EXPECT_TRUE(kept->IsComplete());
  EXPECT_EQ(completions, 1);

  kept->Restart();
  EXPECT_FLOAT_EQ(group->alpha(), 1.f);  // the start value is back at once
  engine.Tick(0.25);
  EXPECT_FLOAT_EQ(group->alpha(), 0.5f);
  engine.Tick(0.25);
  EXPECT_EQ(completions, 2);
}

TEST_F(TweenTest, ACompletionThatRestartsTheTweenKeepsItAlive) {
  std::shared_ptr<Tween> tween = Fade(0.5f);
  // Auto-kill is still on here, so the tween lives past its end just because the handler restarts
  // it. Three runs of two frames use six of the eight frames, and the third completion lets it
  // die. Capturing the pointer by reference keeps the tween from owning itself through its own
  // handler.
  tween->OnComplete([&] {
    if (++completions < 3) tween->Restart();
  });
  engine.RunFrames(8, 0.25);
  EXPECT_EQ(completions, 3);
  EXPECT_FALSE(tween->IsActive());
}

TEST_F(TweenTest, RewindPausesAtTheStart) {
  auto tween = Fade(1.f);
  engine.Tick(0.5);
  // Rewind undoes the half already run and also stops the clock: the next tick changes nothing
  // until Play is called.
  tween->Rewind();
  EXPECT_FLOAT_EQ(group->alpha(), 1.f);
  engine.Tick(0.25);
  EXPECT_FLOAT_EQ(group->alpha(), 1.f);
  EXPECT_FALSE(tween->IsPlaying());
  tween->Play();
  engine.Tick(0.25);
  EXPECT_FLOAT_EQ(group->alpha(), 0.75f);
}

TEST_F(TweenTest, PauseHoldsTheValue) {
  auto tween = Fade(1.f);
  engine.Tick(0.25);
  tween->Pause();
  engine.RunFrames(4, 0.25);
  EXPECT_FLOAT_EQ(group->alpha(), 0.75f);
  tween->Play();
  engine.Tick(0.25);
  EXPECT_FLOAT_EQ(group->alpha(), 0.5f);
}

TEST_F(TweenTest, CompleteJumpsToTheEndOnce) {
  auto tween = Fade(1.f);
  // Complete has to skip a delay that has not yet run, and neither the second call nor 2 s of
  // frames may fire the handler again.
  tween->SetDelay(1.f);
  tween->Complete();
  tween->Complete();
  engine.RunFrames(8, 0.25);
  EXPECT_EQ(group->alpha(), 0.f);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, KillStopsWhereTheValueIs) {
  auto tween = Fade(1.f);
  engine.Tick(0.25);
  // A plain kill leaves the value at 0.75 and stays silent, while Kill(true) below jumps to the
  // end value and fires the handler, with no tick in between.
  tween->Kill();
  engine.RunFrames(8, 0.25);
  EXPECT_FLOAT_EQ(group->alpha(), 0.75f);
  EXPECT_EQ(completions, 0);

  Fade(1.f)->Kill(true);
  EXPECT_EQ(group->alpha(), 0.f);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, ATweenOfADestroyedObjectIsKilledSilently) {
  auto tween = Fade(1.f);
  engine.Tick(0.25);
  engine.Destroy(&object);
  engine.RunFrames(8, 0.25);
  EXPECT_FALSE(tween->IsActive());
  EXPECT_EQ(completions, 0);
  tween->Complete();  // nothing left to write to
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(tweens().activeCount(), 0u);
}

TEST_F(TweenTest, ATweenMadeByACompletionStartsTheNextFrame) {
  std::shared_ptr<Tween> second;
  Fade(0.25f)->OnComplete([&] {
    // Created while the tweens are being updated. It must not take a share of the current tick, so
    // alpha is still 0 after it, and 0.25 s of 0.5 s on the next frame gives 0.5.
    second = TweenAlpha(*group, 1.f, 0.5f);
    second->SetEase(Ease::Linear);
  });
  engine.Tick(0.25);
  ASSERT_TRUE(second);
  EXPECT_EQ(group->alpha(), 0.f);
  engine.Tick(0.25);
  EXPECT_FLOAT_EQ(group->alpha(), 0.5f);
}

TEST_F(TweenTest, UnscaledTweensIgnoreTheTimeScale) {
  auto scaled = Fade(1.f);
  engine.time().SetTimeScale(0.f);
  engine.Tick(0.25);
  EXPECT_FLOAT_EQ(group->alpha(), 1.f);
  // Switched while running: from here on real time counts, and the frame that passed at scale 0 is
  // not made up, so alpha is 0.75 and not 0.5.
  scaled->SetIgnoreTimeScale(true);
  engine.Tick(0.25);
  EXPECT_FLOAT_EQ(group->alpha(), 0.75f);
}

TEST_F(TweenTest, KillByTarget) {
  Fade(1.f);
  Fade(2.f);
  // The result is the number of tweens killed. Both die before their first frame, so alpha is
  // still 1.
  EXPECT_EQ(tweens().Kill(*group), 2);
  engine.Tick(0.25);
  EXPECT_EQ(group->alpha(), 1.f);
  EXPECT_EQ(tweens().activeCount(), 0u);
}

TEST_F(TweenTest, TransformAndRectTweens) {
  RectTransform& rect = RectTransform::Of(object);
  rect.SetAnchoredPosition({-300, 40});
  // Only x is driven: halfway from -300 to 0 is -150, and y keeps its 40.
  TweenAnchoredPositionX(rect, 0.f, 0.5f)->SetEase(Ease::Linear);
  TweenLocalScale(object.transform(), 2.f, 0.5f)->SetEase(Ease::Linear);
  float value = 10.f;
  // The getter and setter refer to the local variable, so it has to outlive the ticks that run
  // this tween.
  TweenFloat(
      engine, [&] { return value; }, [&](float v) { value = v; }, 20.f, 0.5f)
      ->SetEase(Ease::Linear);

  engine.Tick(0.25);
  EXPECT_EQ(rect.anchoredPosition(), Vector2(-150, 40));
  EXPECT_EQ(object.transform().localScale(), Vector3(1.5f, 1.5f, 1.5f));
  EXPECT_FLOAT_EQ(value, 15.f);
}

TEST_F(TweenTest, OvershootingEasesEndExactlyOnTheEndValue) {
  RectTransform& rect = RectTransform::Of(object);
  auto tween = TweenAnchoredPosition(rect, {100, 0}, 1.f);
  // OutBack runs past its target and then comes back. The highest x proves the overshoot, and the
  // exact comparison proves that the last frame writes the end value itself, without a rounding
  // remainder.
  tween->SetEase(Ease::OutBack);
  float highest = 0.f;
  for (int i = 0; i < 10; ++i) {
    engine.Tick(0.1);
    highest = std::max(highest, rect.anchoredPosition().x);
  }
  EXPECT_GT(highest, 100.f);
  EXPECT_EQ(rect.anchoredPosition().x, 100.f);
}

TEST(Ease, EveryCurveRunsFromZeroToOne) {
  for (Ease e : {Ease::Linear, Ease::InSine, Ease::OutSine, Ease::InOutSine, Ease::InQuad,
                 Ease::OutQuad, Ease::InOutQuad, Ease::InCubic, Ease::OutCubic, Ease::InOutCubic,
                 Ease::InBack, Ease::OutBack, Ease::InOutBack}) {
    EXPECT_NEAR(Evaluate(e, 0.f), 0.f, 1e-6) << static_cast<int>(e);
    EXPECT_NEAR(Evaluate(e, 1.f), 1.f, 1e-6) << static_cast<int>(e);
  }
  // The first half of InOutQuad is 2 x 0.25 x 0.25 = 0.125. The second half of InOutCubic is 1 - 4
  // x 0.25 x 0.25 x 0.25 = 0.9375.
  EXPECT_FLOAT_EQ(Evaluate(Ease::InOutQuad, 0.25f), 0.125f);
  EXPECT_FLOAT_EQ(Evaluate(Ease::InOutCubic, 0.75f), 0.9375f);
  EXPECT_NEAR(Evaluate(Ease::InOutSine, 0.5f), 0.5f, 1e-6);
  EXPECT_NEAR(Evaluate(Ease::OutSine, 0.5f), std::sqrt(0.5f), 1e-6);
  // InBack first moves away from its target, so early values are negative and callers cannot rely
  // on a range of 0 to 1.
  EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0.f);
}

}  // namespace
