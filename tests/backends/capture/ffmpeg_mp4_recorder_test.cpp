/*
 * Drives the MP4 recorder from end to end: frames and sound are made in memory, committed with
 * timestamps in nanoseconds, and the finished file is read back through ffprobe or ffmpeg. Make
 * builds a recorder whose callback fills a Recorded, Feed commits the material, and Dispose ends
 * the recording, after which the result can be read. The tests cover content and length, refused
 * settings, early ends, dropped frames, and pictures of another size or row order.
 */
#include "backends/capture/ffmpeg_mp4_recorder.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "platform/capture_log_sink.h"
#include "support/media_probe.h"
#include "support/temporary_folder.h"

namespace platform {
namespace {

using testing_support::FindStream;
using testing_support::ProbeMedia;
using testing_support::TemporaryFolder;

constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;

// Makes an opaque grey picture: the shade goes into all bytes, then every fourth one, the alpha,
// is set to 255. The cast stands first so that the whole product is computed as size_t.
std::vector<std::uint8_t> Frame(int width, int height, std::uint8_t shade) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4, shade);
  for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return rgba;
}

// Makes interleaved samples of a sine with amplitude 0.5, the same in each channel. The time
// counts from firstFrame, so consecutive buffers join without a jump: at 48000 Hz the piece
// starting at frame 480 begins at t = 0.01 s.
std::vector<float> Tone(int sampleRate, int channels, int frames, std::int64_t firstFrame,
                        double frequency) {
  std::vector<float> samples(static_cast<std::size_t>(frames) * channels);
  for (int i = 0; i < frames; ++i) {
    const double t = static_cast<double>(firstFrame + i) / sampleRate;
    const auto value = static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * frequency * t));
    for (int c = 0; c < channels; ++c) samples[static_cast<std::size_t>(i * channels + c)] = value;
  }
  return samples;
}

// Feeds `seconds` of frames at the frame rate and, with sound, a 440 Hz tone in 10 ms buffers,
// the way the frame loop and an audio tap would.
void Feed(Mp4Recorder& recorder, double seconds) {
  const auto& s = recorder.settings();
  // The loop below includes i == frames, so a frame falls on the end time itself: 1 s at 30 fps
  // commits 31 frames.
  const int frames = static_cast<int>(std::lround(seconds * s.frameRate));
  for (int i = 0; i <= frames; ++i) {
    // Successive frames differ in shade; the cast wraps at 256, so frame 36 has 252 and frame 37
    // has 259 - 256 = 3.
    const auto pixels = Frame(s.width, s.height, static_cast<std::uint8_t>(i * 7));
    // Multiplying before dividing keeps the rounding from adding up: at 30 fps frame 1 is at
    // 33,333,333 ns and frame 30 at exactly 1 s.
    recorder.CommitFrame({pixels, s.width, s.height}, i * kNanosecondsPerSecond / s.frameRate);
  }
  // The sound follows only after all the frames, so the two have to be matched by their timestamps
  // and not by their arrival.
  if (s.sampleRate == 0) return;
  // That is 480 sample frames at 48000 Hz and 441 at 44100, both without a remainder. A rate below
  // 100 would give 0 and the loop would not end.
  const int piece = s.sampleRate / 100;
  for (std::int64_t at = 0; at < static_cast<std::int64_t>(seconds * s.sampleRate); at += piece)
    recorder.CommitSamples(Tone(s.sampleRate, s.channelCount, piece, at, 440),
                           at * kNanosecondsPerSecond / s.sampleRate);
}

// What the finish callback delivered. Counting the calls tells a callback that never ran from one
// that ran twice.
struct Recorded {
  std::filesystem::path path;
  std::string error;
  int calls = 0;
};

// The callback keeps a reference to recorded, which therefore has to outlive the recorder:
// destroying the recorder can be what runs it. The factory is gone once this returns, so the
// recorder must work without it. A failed creation is reported here and handed on as null.
std::unique_ptr<Mp4Recorder> Make(const Mp4RecorderSettings& settings, Recorded& recorded) {
  FfmpegMp4RecorderFactory factory;
  std::string error;
  auto recorder = factory.Create(
      settings,
      [&](const Mp4RecordingResult& r) {
        recorded.path = r.path;
        recorded.error = r.error;
        ++recorded.calls;
      },
      error);
  EXPECT_TRUE(recorder) << error;
  return recorder;
}

// A sampleRate of 0 asks for a file without sound; what becomes part of the test's name.
struct SoundCase {
  const char* what;
  int sampleRate;
  int channels;
};

class Mp4RecorderSoundTest : public ::testing::TestWithParam<SoundCase> {};

TEST_P(Mp4RecorderSoundTest, WritesAFileOfTheAskedSizeRateAndLengthWithSoundOnlyWhenAsked) {
  const SoundCase& c = GetParam();
  TemporaryFolder folder;
  Recorded recorded;
  auto recorder = Make({.width = 96,
                        .height = 64,
                        .frameRate = 30,
                        .sampleRate = c.sampleRate,
                        .channelCount = c.channels,
                        .bitRate = 500'000,
                        .folder = folder.path()},
                       recorded);
  ASSERT_TRUE(recorder);
  Feed(*recorder, 2.0);
  // Ends the recording. The checks that follow read the result at once, so the callback must have
  // run before this returns.
  recorder->Dispose();

  ASSERT_EQ(recorded.calls, 1);
  ASSERT_TRUE(recorded.error.empty()) << recorded.error;
  EXPECT_EQ(recorded.path.extension(), ".mp4");
  auto probe = ProbeMedia(recorded.path);
  ASSERT_TRUE(probe) << "ffprobe cannot read " << recorded.path;
  const auto* video = FindStream(*probe, "video");
  ASSERT_TRUE(video);
  EXPECT_EQ((*video)["codec_name"], "h264");
  EXPECT_EQ((*video)["width"], 96);
  EXPECT_EQ((*video)["height"], 64);
  EXPECT_EQ((*video)["r_frame_rate"], "30/1");
  // 61 frames from 0 s to 2 s: the last one shows until 2 s + one frame.
  EXPECT_NEAR(std::stod((*video)["duration"].get<std::string>()), 2.0 + 1.0 / 30, 1.0 / 30);

  const auto* audio = FindStream(*probe, "audio");
  if (c.sampleRate == 0) {
    EXPECT_EQ(audio, nullptr);
    return;
  }
  ASSERT_TRUE(audio);
  EXPECT_EQ((*audio)["codec_name"], "aac");
  EXPECT_EQ((*audio)["sample_rate"], std::to_string(c.sampleRate));
  EXPECT_EQ((*audio)["channels"], c.channels);
  auto sound = testing_support::DecodeFirstChannel(recorded.path, c.sampleRate);
  ASSERT_GT(sound.size(), static_cast<std::size_t>(c.sampleRate));
  // Takes the sound from 0.5 s to 1 s, 24000 samples at 48000 Hz, away from the start, where AAC's
  // encoder delay could disturb the measurement. The size check above keeps the range inside the
  // vector.
  std::vector<float> middle(sound.begin() + c.sampleRate / 2, sound.begin() + c.sampleRate);
  // The tone went in at 0.5, and lossy coding may move it a little. Nothing was fed at 1000 Hz, so
  // a clear reading there would mean distortion.
  EXPECT_NEAR(testing_support::ToneAmplitude(middle, c.sampleRate, 440), 0.5, 0.1);
  EXPECT_LT(testing_support::ToneAmplitude(middle, c.sampleRate, 1000), 0.05);
}

INSTANTIATE_TEST_SUITE_P(Sound, Mp4RecorderSoundTest,
                         ::testing::Values(SoundCase{"none", 0, 0}, SoundCase{"stereo", 48000, 2},
                                           SoundCase{"mono", 44100, 1}),
                         [](const auto& info) { return std::string(info.param.what); });

// A frame loop that stalled before the stop committed its last frame early: the file still
// lasts until the stop, its last picture held; a hold before the last frame shortens nothing.
TEST(Mp4RecorderTest, TheLastFrameIsHeldUntilTheRecordingsEnd) {
  for (const double end : {1.5, 0.2}) {
    SCOPED_TRACE(end);
    TemporaryFolder folder;
    Recorded recorded;
    auto recorder = Make(
        {.width = 96, .height = 64, .frameRate = 30, .bitRate = 500'000, .folder = folder.path()},
        recorded);
    ASSERT_TRUE(recorder);
    Feed(*recorder, 1.0);
    recorder->HoldLastFrameUntil(static_cast<std::int64_t>(end * kNanosecondsPerSecond));
    recorder->Dispose();
    ASSERT_TRUE(recorded.error.empty()) << recorded.error;
    auto probe = ProbeMedia(recorded.path);
    ASSERT_TRUE(probe);
    const auto* video = FindStream(*probe, "video");
    ASSERT_TRUE(video);
    // The last frame is stamped 1 s and lasts a thirtieth. An end of 1.5 s therefore gives 1.5 s,
    // while 0.2 s leaves about 1.033 s; half a frame of error is allowed.
    EXPECT_NEAR(std::stod((*video)["duration"].get<std::string>()), std::max(end, 1.0 + 1.0 / 30),
                1.0 / 60);
  }
}

TEST(Mp4RecorderTest, RefusesSettingsItCannotEncodeAndLeavesNoFile) {
  struct Case {
    const char* what;
    Mp4RecorderSettings settings;
  } cases[] = {
      {"odd width", {.width = 95, .height = 64}},
      {"no height", {.width = 96, .height = 0}},
      {"no frame rate", {.width = 96, .height = 64, .frameRate = 0}},
      {"a rate without channels",
       {.width = 96, .height = 64, .sampleRate = 48000, .channelCount = 0}},
      {"three channels", {.width = 96, .height = 64, .sampleRate = 48000, .channelCount = 3}},
  };
  for (auto& c : cases) {
    TemporaryFolder folder;
    // Each row gets a folder of its own, so a file left behind is charged to the settings that
    // caused it.
    c.settings.folder = folder.path();
    FfmpegMp4RecorderFactory factory;
    std::string error;
    EXPECT_EQ(factory.Create(c.settings, nullptr, error), nullptr) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    EXPECT_TRUE(folder.IsEmpty()) << c.what;
  }
}

TEST(Mp4RecorderTest, ADroppedRecorderStillFinishesItsFileOnceAndIgnoresLateCommits) {
  TemporaryFolder folder;
  Recorded recorded;
  {
    auto recorder = Make({.width = 32, .height = 32, .folder = folder.path()}, recorded);
    Feed(*recorder, 0.5);
    recorder->Dispose();
    const auto late = Frame(32, 32, 1);
    // The recording is already finished here. Neither this frame, nor the second Dispose, nor the
    // destructor at the brace may run the callback again.
    recorder->CommitFrame({late, 32, 32}, kNanosecondsPerSecond);
    recorder->Dispose();
  }
  EXPECT_EQ(recorded.calls, 1);
  // Declared outside the block because the callback writes to it while the recorder is being
  // destroyed. The first file is still in the folder, so the second recording has to take another
  // name.
  Recorded second;
  {
    auto recorder = Make({.width = 32, .height = 32, .folder = folder.path()}, second);
    Feed(*recorder, 0.5);
  }  // destroyed without Dispose, as at exit
  ASSERT_EQ(second.calls, 1);
  EXPECT_NE(second.path, recorded.path);
  EXPECT_TRUE(ProbeMedia(second.path));
}

TEST(Mp4RecorderTest, AProcessKilledMidRecordingLeavesNoFileThatLooksFinished) {
  TemporaryFolder folder;
  // SIGKILL cannot be caught, so the child ends without destructors or any other cleanup. The
  // recorder is made after the fork because only the calling thread carries over into a child.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Recorded recorded;
    auto recorder = Make({.width = 32, .height = 32, .folder = folder.path()}, recorded);
    Feed(*recorder, 1.0);
    kill(getpid(), SIGKILL);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // Without this, a child that returned by itself before the kill would let the folder check pass
  // for the wrong reason.
  ASSERT_TRUE(WIFSIGNALED(status));
  // Other leftovers are accepted; only a name ending in .mp4 would pass for a finished recording.
  for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
    EXPECT_NE(entry.path().extension(), ".mp4") << entry.path();
}

TEST(Mp4RecorderTest, FramesBeyondTheQueuesBytesAreDroppedAndCountedInTheLog) {
  auto log = std::make_shared<CaptureLogSink>();
  ScopedLogSink guard(log);
  TemporaryFolder folder;
  Recorded recorded;
  auto recorder = Make({.width = 32, .height = 32, .folder = folder.path()}, recorded);
  // 38 MB a frame: one waits at a time, and the next comes faster than the encoder scales one.
  constexpr int kWidth = 4096, kHeight = 2304, kFrames = 6;
  const auto pixels = Frame(kWidth, kHeight, 90);
  for (int i = 0; i < kFrames; ++i)
    recorder->CommitFrame({pixels, kWidth, kHeight}, i * kNanosecondsPerSecond / 30);
  // The one warning carries the total, so the log is read only after the recording has ended.
  recorder->Dispose();
  ASSERT_TRUE(recorded.error.empty()) << recorded.error;
  const auto warnings = log->Messages(LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  int dropped = 0;
  // sscanf returns the number of values it read: 1 means that the text before the number matched
  // and the number was found.
  ASSERT_EQ(
      std::sscanf(warnings[0].c_str(), "The recorder fell behind and dropped %d frames", &dropped),
      1)
      << warnings[0];
  EXPECT_GE(dropped, 1);
  EXPECT_LT(dropped, kFrames) << "the first frame finds the queue empty";
  auto probe = ProbeMedia(recorded.path);
  ASSERT_TRUE(probe);
  EXPECT_TRUE(FindStream(*probe, "video")) << probe->dump();
}

TEST(Mp4RecorderTest, AFrameOfTheWrongSizeFailsTheRecordingWithTheReason) {
  TemporaryFolder folder;
  Recorded recorded;
  auto recorder = Make({.width = 32, .height = 32, .folder = folder.path()}, recorded);
  const auto pixels = Frame(16, 16, 0);
  // A 16x15 picture needs 960 bytes, but the buffer holds 16 * 16 * 4 = 1024. The failure arrives
  // through the callback, with an empty path.
  recorder->CommitFrame({pixels, 16, 15}, 0);
  recorder->Dispose();
  EXPECT_TRUE(recorded.path.empty());
  EXPECT_NE(recorded.error.find("bytes"), std::string::npos) << recorded.error;
  EXPECT_TRUE(folder.IsEmpty());
}

TEST(Mp4RecorderTest, FramesOfAnotherSizeAreScaledAndRowsFromTheBottomTurnedUpright) {
  TemporaryFolder folder;
  Recorded recorded;
  auto recorder = Make({.width = 32, .height = 32, .folder = folder.path()}, recorded);
  // 64×64, rows from the bottom: the first 32 rows (the bottom half) red, the rest blue.
  std::vector<std::uint8_t> pixels(64 * 64 * 4, 0);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      auto* p = &pixels[static_cast<std::size_t>((y * 64 + x) * 4)];
      // Picks the channel to fill: 0 is red, 2 is blue.
      p[y < 32 ? 0 : 2] = 255;
      p[3] = 255;
    }
  recorder->CommitFrame({pixels, 64, 64, true}, 0);
  recorder->Dispose();
  ASSERT_TRUE(recorded.error.empty()) << recorded.error;
  auto rgb =
      testing_support::RunAndRead({"ffmpeg", "-v", "error", "-i", recorded.path.string(),
                                   "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "rgb24", "-"});
  ASSERT_TRUE(rgb);
  // A bare RGB frame of 32x32 has 3072 bytes. Checking this first keeps the lookups below inside
  // the data.
  ASSERT_EQ(rgb->size(), 32u * 32 * 3)
      << ProbeMedia(recorded.path).value_or(nlohmann::json()).dump();
  // Without the cast, a byte held as a signed char would read 255 as -1 and fail the comparisons.
  auto at = [&](int x, int y, int channel) {
    return static_cast<unsigned char>((*rgb)[(y * 32 + x) * 3 + channel]);
  };
  // Rows 4 and 28 lie well away from the edge at row 16, which scaling and video coding blur. The
  // wide limits allow for colours changed by the encoder.
  EXPECT_GT(at(16, 4, 2), 200);  // top: blue
  EXPECT_LT(at(16, 4, 0), 60);
  EXPECT_GT(at(16, 28, 0), 200);  // bottom: red
  EXPECT_LT(at(16, 28, 2), 60);
}

}  // namespace
}  // namespace platform
