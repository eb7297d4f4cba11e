/*
 * Plays the sample clip over HTTP from a local test server that can hold back or cut the body, to
 * check that playback starts on partial data and that a broken transfer ends in an error. The
 * fixture points the player at the server and switches the object on; a test then sets the fault
 * before Play, so the request meets it.
 */
#include <gtest/gtest.h>

#include "platform/storage/file_system.h"
#include "support/test_web_server.h"
#include "video_player_fixture.h"

namespace video_test {
namespace {

// The numbered clip from the loopback test server, its body held back or cut short.
class VideoPlayerUrlTest : public VideoPlayerFixture {
 protected:
  // The server member is already built when this body runs, so its URL can be taken here.
  // Switching on starts nothing, because the base fixture turned playOnAwake off.
  VideoPlayerUrlTest() {
    size_ = platform::ReadFileBytes(SampleClips::Video()).Value().size();
    player_->source = engine::VideoSource::Url;
    player_->url = server_.url(kPath);
    player_->stallTimeoutSeconds = 0.5;
    SwitchOn();
  }

  static constexpr const char* kPath = "/numbered.mp4";
  testing_support::TestWebServer server_{SampleClips::folder()};
  std::size_t size_ = 0;
};

TEST_F(VideoPlayerUrlTest, PlaysWhileTheFileIsStillDownloading) {
  // Multiplying before dividing keeps the integer result close to 70 percent of the file.
  server_.SetFault(kPath, testing_support::Fault::HoldAfter(size_ * 7 / 10));
  player_->Play();
  ASSERT_TRUE(Settle([this] { return player_->isPlaying(); })) << lastError_;
  PlayFor(0.25);
  EXPECT_EQ(ShownNumber(), 4);
  // The rest of the body is still withheld here, and that alone must not count as an error.
  EXPECT_EQ(errors_, 0);

  server_.Release(kPath);
  // Together with the first 0.25 s this makes 1.75 s, past the 1.5 s end, so the clip can finish
  // only if the released remainder arrived.
  PlayFor(1.5);
  EXPECT_EQ(loopPoints_, 1);
  EXPECT_EQ(ShownNumber(), 23);
  EXPECT_EQ(errors_, 0) << lastError_;
}

TEST_F(VideoPlayerUrlTest, AServerThatStallsOrCutsTheStreamRaisesTheError) {
  const struct {
    const char* name;
    testing_support::Fault fault;
    const char* message;
  } cases[] = {
      {"stall", testing_support::Fault::HoldAfter(size_ * 7 / 10), "stopped sending"},
      {"cut", testing_support::Fault::CutAfter(size_ * 7 / 10), "broke off"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    errors_ = 0;
    server_.SetFault(kPath, c.fault);
    player_->Play();
    // Frames go on being ticked while the source fails: nothing waits for it.
    ASSERT_TRUE(Settle([this] {
      // Adds a real tick to the zero-length one Settle makes, so the clock moves on while the
      // error is awaited.
      engine_.Tick(kTick);
      return errors_ > 0;
    }));
    EXPECT_NE(lastError_.find(player_->url), std::string::npos) << lastError_;
    EXPECT_NE(lastError_.find(c.message), std::string::npos) << lastError_;
    EXPECT_FALSE(player_->isPlaying());
    EXPECT_FALSE(player_->isPrepared());
  }
}

}  // namespace
}  // namespace video_test
