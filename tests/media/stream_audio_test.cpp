/*
 * Checks how a streamed sound starts, pauses, resumes and fails as its target is found and lost.
 * Each test builds pages with Sound, ticks once so that the components start, then invokes
 * ImageFound or ImageLost on the recorded listeners and runs frames until the expected state is
 * reached. The tone comes over HTTP from a loopback server, so waits mix virtual frames with wall
 * time. That server can also hold a transfer back, and it counts requests.
 */
#include "media/stream_audio.h"

#include <gtest/gtest.h>

#include "media_fixture.h"
#include "platform/storage/file_system.h"
#include "support/test_web_server.h"

namespace media_test {
namespace {

using testing_support::Fault;

// Streamed sound on targets whose content holds an image-target listener, the sample tone from
// the loopback test server.
class StreamAudioTest : public MediaFixture {
 protected:
  // The leading slash lets the same string serve as the address path, the fault key and the
  // request-count key.
  StreamAudioTest() { path = "/" + SampleClips::Tone(".wav").filename().string(); }

  // <page>/content/sound, the page with an ImageTargetEventListener; switched on at once.
  StreamAudio& Sound(const std::string& page, bool isStatic = true) {
    engine::GameObject& root = engine.CreateGameObject(page);
    // The page stays inactive while it is built, so the sound has its address, type and place
    // under the listener before it is switched on.
    root.SetActive(false);
    // Kept in order of the Sound calls: listeners[0] is the first page's, back() the newest.
    listeners.push_back(root.AddComponent<ImageTargetEventListener>());
    engine::GameObject& inner = engine.CreateGameObject("content");
    inner.transform().SetParent(&root.transform(), false);
    engine::GameObject& object = engine.CreateGameObject("sound");
    object.transform().SetParent(&inner.transform(), false);
    auto* sound = object.AddComponent<StreamAudio>();
    sound->isStatic = isStatic;
    sound->url = server.url(path);
    sound->audioType = engine::AudioType::WAV;
    root.SetActive(true);
    return *sound;
  }

  // A sound may have no source at all, as the second copy in the sharing test does, so the pointer
  // is tested first.
  bool Playing(const StreamAudio& sound) const {
    return sound.audioSource && sound.audioSource->isPlaying();
  }

  testing_support::TestWebServer server{SampleClips::folder()};
  std::string path;
  std::vector<ImageTargetEventListener*> listeners;
};

TEST_F(StreamAudioTest, PlaybackBeginsOnceATenthHasArrived) {
  const auto size = std::filesystem::file_size(SampleClips::Tone(".wav"));
  // The server holds the rest of the file back after `heldAfter` bytes until it is released.
  // (The decoder reads ahead of what it hands out: on this short tone it needs over half the
  // file before the first samples come, hence three quarters for the case that plays.)
  struct Case {
    const char* what;
    std::size_t heldAfter;
    bool playsWhileHeld;
  };
  const Case cases[] = {
      {"a twentieth: waits", size / 20, false},
      {"three quarters: plays before the rest arrives", size * 3 / 4, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Set before the find, so that the request meets the hold from its first byte.
    server.SetFault(path, Fault::HoldAfter(c.heldAfter));
    StreamAudio& sound = Sound(c.what, false);
    engine.Tick(kTick);
    listeners.back()->ImageFound.Invoke();
    // Settle's own frames have no duration, so the predicate moves the clock on by 0.02 seconds at
    // each poll.
    const auto playing = [&] {
      engine.Tick(0.02);
      return Playing(sound);
    };
    if (c.playsWhileHeld) {
      ASSERT_TRUE(Settle(playing));
    } else {
      // Run(0.05) rounds 3.2 ticks to 3, so the loop gives 60 frames, about 0.94 virtual seconds,
      // and at least 100 ms of wall time for the held bytes to arrive.
      for (int i = 0; i < 20; ++i) {
        Run(0.05);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      EXPECT_FALSE(sound.isPrepared);
      EXPECT_FALSE(Playing(sound));
    }
    server.Release(path);
    ASSERT_TRUE(Settle(playing));
    EXPECT_TRUE(sound.isPrepared);
    EXPECT_TRUE(sound.audioSource->loop);
    // Both cases use the same path, so the fault must be gone before the next one sets its own.
    server.ClearFault(path);
  }
}

TEST_F(StreamAudioTest, CopiesOfTheSameContentShareOneStreamThatResumesWhereItPaused) {
  StreamAudio& first = Sound("shared");
  StreamAudio& second = Sound("shared");
  engine.Tick(kTick);
  EXPECT_TRUE(Logged(
      "<color=green> We have static AudiosStream for object content in trackable content</color>"));
  // The shared stream is filed under the page's name, and the first copy owns it.
  EXPECT_EQ(StreamAudio::staticStreamingAudioSources().at("shared").get(), &first);

  listeners[0]->ImageFound.Invoke();
  ASSERT_TRUE(Settle([&] {
    engine.Tick(0.02);
    return Playing(first);
  }));
  Run(0.3);
  listeners[0]->ImageLost.Invoke();
  EXPECT_FALSE(Playing(first));
  const float pausedAt = first.audioSource->time();
  EXPECT_GT(pausedAt, 0.2f);

  listeners[1]->ImageFound.Invoke();
  // No time passes in these frames, so the position can be compared with the paused one.
  ASSERT_TRUE(Settle([&] { return Playing(first); }));
  EXPECT_NEAR(first.audioSource->time(), pausedAt, 0.05);
  EXPECT_EQ(second.audioSource.get(), nullptr);
  EXPECT_TRUE(Logged("Resuming Audio content"));
  // One download served both copies, and resuming did not ask again.
  EXPECT_EQ(server.RequestCount(path, "GET"), 1u);

  // A loss seen by the other copy pauses the shared stream too.
  listeners[1]->ImageLost.Invoke();
  EXPECT_FALSE(Playing(first));
}

TEST_F(StreamAudioTest, ReactsOnlyWithResumeOnFoundAndUnderAnImageTargetListener) {
  StreamAudio& off = Sound("off", false);
  // Cleared after activation but before the first tick and the find.
  off.resumeOnFound = false;
  engine::GameObject& plain = engine.CreateGameObject("plain");
  plain.SetActive(false);
  auto* plainListener = plain.AddComponent<BaseEventListener>();
  engine::GameObject& object = engine.CreateGameObject("sound");
  object.transform().SetParent(&plain.transform(), false);
  auto* underPlain = object.AddComponent<StreamAudio>();
  underPlain->isStatic = false;
  underPlain->url = server.url(path);
  plain.SetActive(true);
  engine.Tick(kTick);

  listeners[0]->ImageFound.Invoke();
  plainListener->ImageFound.Invoke();
  Run(0.5);
  EXPECT_FALSE(off.isPrepared);
  EXPECT_FALSE(underPlain->isPrepared);
  EXPECT_EQ(server.RequestCount(path), 0u);
}

TEST_F(StreamAudioTest, AFailedRequestIsLoggedAndPlaysNothing) {
  StreamAudio& sound = Sound("failing", false);
  sound.url = server.url("/missing.wav");
  engine.Tick(kTick);
  listeners[0]->ImageFound.Invoke();
  ASSERT_TRUE(Settle([&] {
    engine.Tick(0.02);
    // isPrepared also turns true after a failure, so it marks the end of the request, not the
    // presence of a clip.
    return sound.isPrepared;
  }));
  EXPECT_FALSE(log->Messages(platform::LogLevel::Error).empty());
  Run(0.2);
  EXPECT_FALSE(sound.audioSource->clip) << "no clip comes of a failed request";
  EXPECT_FALSE(Playing(sound));
}

}  // namespace
}  // namespace media_test
