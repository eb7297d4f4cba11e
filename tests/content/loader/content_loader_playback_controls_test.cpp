// A bundle's video held back until the content loader's entrance has ended, then played only
// while its target is tracked.
#include "content/loader/content_loader_playback_controls.h"

#include <gtest/gtest.h>

#include "content/loader/content_loader.h"
#include "media/media_fixture.h"

namespace media_test {
namespace {

// The media fixture's target with a content loader in its content slot, and a bundle's video
// plane beside it.
class ContentLoaderPlaybackControlsTest : public MediaFixture {
 protected:
  // Without a loader the loader member keeps its old value, so a test that repeats Make() has to
  // clear it. Each object is activated after its components and fields are set, and the loader's
  // slot goes before the video plane that looks for it.
  void Make(bool withLoader) {
    if (withLoader) {
      engine::GameObject& slot = MakeObject("ContentSlot");
      loader = slot.AddComponent<ContentLoader>();
      slot.SetActive(true);
    }
    engine::GameObject& plane = MakeObject("Video");
    controller = plane.AddComponent<VideoController>();
    controller->mute = true;
    controller->videoToPlay = SampleClip();
    controls = plane.AddComponent<ContentLoaderPlaybackControls>();
    plane.SetActive(true);
  }
  // Plays, and waits until the preparation has ended.
  bool PlayPrepared() {
    controls->Play();
    return Settle([&] { return !controls->startedPrepare; });
  }
  // A controller that has no player yet counts as not playing.
  bool Playing() const {
    return controller->VideoPlayer() && controller->VideoPlayer()->isPlaying();
  }

  ContentLoader* loader = nullptr;
  VideoController* controller = nullptr;
  ContentLoaderPlaybackControls* controls = nullptr;
};

TEST_F(ContentLoaderPlaybackControlsTest, FindTheLoaderUnderTheSameTarget) {
  Make(true);
  EXPECT_EQ(controls->parentContentLoader.get(), loader);
}

TEST_F(ContentLoaderPlaybackControlsTest, TheFirstPlayWaitsForTheLoaderAndForTheTargetToBeTracked) {
  struct Case {
    const char* name;
    bool tracked;
    bool playsWhenTheLoaderEnds;
  };
  for (const Case& c : {Case{"tracked", true, true}, Case{"lost meanwhile", false, false}}) {
    SCOPED_TRACE(c.name);
    Make(true);
    listener->ContentOn(true);
    ASSERT_TRUE(PlayPrepared());
    // Preparation has already ended here, so a play that ignored the loader would show within this
    // quarter second.
    Run(0.25);
    EXPECT_FALSE(Playing()) << "held back while the loader animates";
    listener->ContentOn(c.tracked);
    // The flag goes up before the event, so a subscriber that reads it finds the loader finished.
    loader->doneAnimating = true;
    loader->OnAnimationFinished.Raise();
    if (c.playsWhenTheLoaderEnds) {
      EXPECT_TRUE(Settle([&] { return Playing(); }));
    } else {
      // A play that must not happen cannot be waited for, so a fixed time passes instead.
      Run(0.25);
      EXPECT_FALSE(Playing());
    }
    // Holds in both cases: the subscription goes even when the lost target kept the video from
    // playing.
    EXPECT_EQ(loader->OnAnimationFinished.Count(), 0u) << "called once, then let go";
    engine::Destroy(&loader->gameObject());
    engine::Destroy(&controller->gameObject());
    // This tick lets the destruction take effect before the next round builds its own pair.
    engine.Tick(kTick);
  }
}

TEST_F(ContentLoaderPlaybackControlsTest, WithoutALoaderOrOnceItIsDoneTheVideoPlaysAtOnce) {
  for (const bool withLoader : {false, true}) {
    SCOPED_TRACE(withLoader ? "loader done" : "no loader");
    Make(withLoader);
    if (loader) loader->doneAnimating = true;
    ASSERT_TRUE(PlayPrepared());
    EXPECT_TRUE(Settle([&] { return Playing(); }));
    if (loader) {
      EXPECT_EQ(loader->OnAnimationFinished.Count(), 0u);
      engine::Destroy(&loader->gameObject());
    }
    engine::Destroy(&controller->gameObject());
    engine.Tick(kTick);
    // The object is gone, and a later Make(false) would leave this pointer for the checks above to
    // follow.
    loader = nullptr;
  }
}

TEST_F(ContentLoaderPlaybackControlsTest, ControlsDestroyedBeforeTheLoaderEndsLeaveNoSubscriber) {
  Make(true);
  ASSERT_TRUE(PlayPrepared());
  // Proves that there was a subscription, without which the zero below would say nothing.
  ASSERT_EQ(loader->OnAnimationFinished.Count(), 1u);
  engine::Destroy(&controller->gameObject());
  engine.Tick(kTick);
  EXPECT_EQ(loader->OnAnimationFinished.Count(), 0u);
  // Raising the event now must not reach the destroyed controls.
  loader->OnAnimationFinished.Raise();
}

}  // namespace
}  // namespace media_test
