/*
 * Runs sequences of tweens on a real engine, stepping time by hand and reading the image alpha,
 * the object scale and the callbacks after chosen frames. Append puts an item at the end, Join
 * starts it beside the previous one, and Insert sets it at a given time. The engine's ticks drive
 * the sequence, which drives its items. Frame lengths are picked so that checks fall on a boundary
 * or partway through a tween where the value is easy to work out.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/transform.h"
#include "engine/engine.h"
#include "engine/tween/tween_system.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "platform/capture_log_sink.h"

namespace {

using namespace engine;

class SequenceTest : public ::testing::Test {
 protected:
  // A straight curve makes the expected value a plain fraction of the time run.
  std::shared_ptr<Tween> Linear(std::shared_ptr<Tween> tween) {
    tween->SetEase(Ease::Linear);
    return tween;
  }
  float alpha() const { return image->color.a; }
  float scale() const { return object.transform().localScale().x; }

  // Members are initialised in this order: the object needs the engine, and the image needs the
  // object.
  Engine engine;
  GameObject& object = engine.CreateGameObject("ring");
  Image* image = object.AddComponent<Image>();
  int completions = 0;
};

// The ring effect behind the capture button: a fade joined with a growth, after a short pause,
// kept to be played again.
TEST_F(SequenceTest, JoinedTweensAfterAPrependedDelayReplayAfterARewind) {
  auto sequence = MakeSequence(engine);
  sequence->Append(Linear(TweenAlpha(*image, 0.f, 1.f)))
      .Join(Linear(TweenLocalScale(object.transform(), 2.f, 1.f)))
      .PrependInterval(0.1f);
  sequence->SetAutoKill(false).OnComplete([this] { ++completions; });
  EXPECT_NEAR(sequence->duration(), 1.1, 1e-6);

  // The first 0.1 s tick uses up the prepended pause, so nothing has moved yet. Five more put the
  // tweens at 0.5 of their 1 s, four more at 0.9, and the last reaches 1.1 s and completes. The
  // second pass shows that a replay keeps the pause too.
  for (int play = 1; play <= 2; ++play) {
    engine.Tick(0.1);
    EXPECT_FLOAT_EQ(alpha(), 1.f);
    EXPECT_FLOAT_EQ(scale(), 1.f);
    engine.RunFrames(5, 0.1);
    EXPECT_NEAR(alpha(), 0.5f, 1e-5);
    EXPECT_NEAR(scale(), 1.5f, 1e-5);
    engine.RunFrames(4, 0.1);
    EXPECT_EQ(completions, play - 1);
    engine.Tick(0.1);
    EXPECT_EQ(alpha(), 0.f);
    EXPECT_EQ(scale(), 2.f);
    EXPECT_EQ(completions, play);
    engine.RunFrames(3, 0.1);
    EXPECT_EQ(completions, play);

    // The start values are written back at once, without a tick; Play then sets the sequence going
    // for the next pass.
    sequence->Rewind();
    EXPECT_EQ(alpha(), 1.f);
    EXPECT_EQ(scale(), 1.f);
    sequence->Play();
  }
  EXPECT_TRUE(sequence->IsActive());
}

// The click ripple: opacity to 1 at once, then a fade while growing. The fade starts from the
// opacity the first step left, and a rewind restores what was there before the first step.
TEST_F(SequenceTest, LaterItemsStartFromWhatEarlierItemsLeft) {
  image->color.a = 0.f;
  auto sequence = MakeSequence(engine);
  // The zero-length tween sets alpha to 1 and takes no time, so the fade runs from 1 to 0 and
  // stands at 0.5 after 0.125 s. Had it read its start when it was built, it would run from 0 to
  // 0.
  sequence->Append(TweenAlpha(*image, 1.f, 0.f))
      .Append(Linear(TweenAlpha(*image, 0.f, 0.25f)))
      .Join(Linear(TweenLocalScale(object.transform(), 2.f, 0.25f)));
  sequence->SetAutoKill(false);

  engine.Tick(0.125);
  EXPECT_FLOAT_EQ(alpha(), 0.5f);
  EXPECT_FLOAT_EQ(scale(), 1.5f);
  engine.Tick(0.125);
  EXPECT_EQ(alpha(), 0.f);

  sequence->Restart();
  EXPECT_EQ(alpha(), 0.f);
  EXPECT_EQ(scale(), 1.f);
  engine.Tick(0.125);
  EXPECT_FLOAT_EQ(alpha(), 0.5f);
}

TEST_F(SequenceTest, ItemsCompleteAndCallbacksRunOncePerPlay) {
  std::vector<std::string> journal;
  auto first = Linear(TweenAlpha(*image, 0.f, 0.5f));
  first->OnComplete([&] { journal.push_back("fade done"); });
  auto sequence = MakeSequence(engine);
  // The fade fills 0 to 0.5 s, the interval runs on to 0.75 s and the end callback sits there. The
  // callback inserted at 0.25 s falls inside the fade and adds no length.
  sequence->Append(first)
      .AppendInterval(0.25f)
      .AppendCallback([&] { journal.push_back("end callback"); })
      .InsertCallback(0.25f, [&] { journal.push_back("quarter"); });
  sequence->SetAutoKill(false).OnComplete([&] { journal.push_back("sequence done"); });
  EXPECT_DOUBLE_EQ(sequence->duration(), 0.75);

  // Six frames make 1.5 s, twice the length, to show that nothing fires again after the end.
  engine.RunFrames(6, 0.25);
  EXPECT_EQ(journal,
            (std::vector<std::string>{"quarter", "fade done", "end callback", "sequence done"}));

  journal.clear();
  sequence->Restart();
  engine.RunFrames(3, 0.25);
  EXPECT_EQ(journal,
            (std::vector<std::string>{"quarter", "fade done", "end callback", "sequence done"}));
}

TEST_F(SequenceTest, InsertPlacesItemsAtATime) {
  auto sequence = MakeSequence(engine);
  // A 0.5 s tween inserted at 0.5 s makes the sequence 1 s long with an empty first half. At 0.75
  // s the growth from 1 to 3 is halfway, at 2.
  sequence->Insert(0.5f, Linear(TweenLocalScale(object.transform(), 3.f, 0.5f)));
  EXPECT_DOUBLE_EQ(sequence->duration(), 1.0);

  engine.Tick(0.25);
  EXPECT_EQ(scale(), 1.f);
  engine.RunFrames(2, 0.25);
  EXPECT_FLOAT_EQ(scale(), 2.f);
}

TEST_F(SequenceTest, ADestroyedTargetKillsTheWholeSequenceSilently) {
  GameObject& other = engine.CreateGameObject("other");
  auto sequence = MakeSequence(engine);
  sequence->Append(TweenLocalScale(other.transform(), 2.f, 1.f)).Join(TweenAlpha(*image, 0.f, 1.f));
  sequence->OnComplete([this] { ++completions; });

  engine.Tick(0.25);
  // This destroys the target of the fade alone. The other object lives on, yet its growth stops
  // short of 2 although the frames run well past 1 s.
  engine.Destroy(&object);
  engine.RunFrames(8, 0.25);

  EXPECT_FALSE(sequence->IsActive());
  EXPECT_EQ(completions, 0);
  EXPECT_LT(other.transform().localScale().x, 2.f);
  EXPECT_EQ(engine.system<TweenSystem>().activeCount(), 0u);
}

TEST_F(SequenceTest, ATweenBelongsToOneSequenceOnly) {
  auto sink = std::make_shared<platform::CaptureLogSink>();
  platform::ScopedLogSink scoped(sink);
  auto fade = TweenAlpha(*image, 0.f, 1.f);
  auto first = MakeSequence(engine);
  auto second = MakeSequence(engine);

  first->Append(fade);
  // The refused tween adds nothing: the second sequence stays empty and the fade remains with the
  // first.
  second->Append(fade);

  EXPECT_TRUE(sink->Contains(platform::LogLevel::Warning,
                             "A sequence cannot take a tween that is already in a sequence"));
  EXPECT_DOUBLE_EQ(second->duration(), 0.0);
  EXPECT_TRUE(fade->isInSequence());
  EXPECT_EQ(engine.system<TweenSystem>().activeCount(), 2u);  // the two sequences
}

}  // namespace
