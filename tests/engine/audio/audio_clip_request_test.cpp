/*
 * Downloads sound from a loopback server through AudioClipRequest and checks when the clip
 * appears, what it sounds like and how failures are reported. Server faults hold back, cut off or
 * prolong a response, which lets a test look at a request halfway. Requests advance while the
 * engine ticks, so tests wait with Settle instead of blocking. PlayAndListen then plays a clip,
 * and the listener's mixed samples gather in heard_, where ReadTone measures them. Faults and
 * request options are set before SendWebRequest.
 */
#include "engine/audio/audio_clip_request.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "backends/media/ffmpeg_video_decoder.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "platform/capture_log_sink.h"
#include "platform/storage/file_system.h"
#include "support/sample_clips.h"
#include "support/temporary_folder.h"
#include "support/test_web_server.h"
#include "support/wave_file.h"

namespace {

using engine::AudioClipRequest;
using engine::AudioType;
using testing_support::Fault;
using testing_support::SampleClips;

// Requests for the sample tones from the loopback test server.
class AudioClipRequestTest : public ::testing::Test {
 protected:
  // The log sink is in place before any request runs, so their errors can be looked up in log_.
  // The listener callback collects everything the engine mixes.
  AudioClipRequestTest() : log_(std::make_shared<platform::CaptureLogSink>()), scope_(log_) {
    engine_.CreateGameObject("camera").AddComponent<engine::AudioListener>()->mixed.Add(
        [this](std::span<const float> samples, int, int) {
          heard_.insert(heard_.end(), samples.begin(), samples.end());
        });
    // The tones must exist in the served folder before a test asks for their size or requests
    // them.
    for (const char* format : {".wav", ".mp3"}) SampleClips::Tone(format);
  }

  static platform::Services Services() {
    // Static, because the services hold its address: it outlives each test's engine and is shared
    // by them.
    static platform::FfmpegVideoDecoder decoder;
    platform::Services services;
    services.videoDecoder = &decoder;
    return services;
  }

  std::size_t SizeOf(const char* file) {
    return platform::ReadFileBytes(SampleClips::folder() / file).Value().size();
  }

  // Waits in real time, at most five seconds, while the engine is ticked with zero seconds. The
  // condition is tested before the first tick, so one that already holds returns at once. The
  // short sleep leaves time for the transfer.
  bool Settle(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      engine_.Tick(0.0);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  void PlayAndListen(std::shared_ptr<engine::AudioClip> clip, double seconds) {
    auto* source = engine_.CreateGameObject("speaker").AddComponent<engine::AudioSource>();
    source->clip = std::move(clip);
    source->Play();
    // Drops whatever was mixed while the test waited for the download, so heard_ covers this
    // playback alone.
    heard_.clear();
    engine_.RunFor(seconds);
  }

  std::shared_ptr<platform::CaptureLogSink> log_;
  platform::ScopedLogSink scope_;
  engine::Engine engine_{Services()};
  testing_support::TestWebServer server_{SampleClips::folder()};
  std::vector<float> heard_;
};

// The parameter pairs a file extension with the audio type the request is told to expect.
class StreamedClipTest : public AudioClipRequestTest,
                         public ::testing::WithParamInterface<std::pair<const char*, AudioType>> {};

// The server holds back the last quarter of the file until released. (A WAV file is read 64 kB
// ahead before it plays: its reader looks for encoded sound inside the samples. The one-second
// Ogg tone is a single page of sound, so nothing of it plays before the whole page is there.)
TEST_P(StreamedClipTest, PlaysBeforeItsDownloadEnds) {
  const std::string path = std::string("/tone") + GetParam().first;
  // Adding 1 skips the slash: "/tone.wav" becomes the file name "tone.wav". Multiplying before
  // dividing matters, as 3 / 4 alone is 0 in integers.
  server_.SetFault(path, Fault::HoldAfter(SizeOf(path.c_str() + 1) * 3 / 4));
  auto request = AudioClipRequest::GetAudioClip(server_.url(path), GetParam().second);
  request->streamAudio = true;
  request->SendWebRequest();
  // A third of the one-second clip is there to play.
  ASSERT_TRUE(Settle([&] { return request->downloadProgress() >= 0.34f; })) << request->error();
  EXPECT_FALSE(request->isDone());
  EXPECT_LT(request->downloadProgress(), 1.0f);
  EXPECT_EQ(request->clip()->loadState, engine::AudioDataLoadState::Loading);
  EXPECT_NEAR(request->clip()->length(), 1.0, 0.06)
      << "a streamed clip has its full length at once";

  PlayAndListen(request->clip(), 0.25);
  const std::span<const float> heard(heard_);
  // Leaves out the first fifth, so the start of playback does not disturb the measurement. At
  // 48000 frames a second in two channels, 0.25 seconds are 24000 values, of which 4800, or 50 ms,
  // are skipped.
  const auto early = testing_support::ReadTone(heard.subspan(heard.size() / 5), 2, 0, 48'000);
  EXPECT_NEAR(early.frequency, 440.0, 2.0);
  // A sine of amplitude 0.5 has an RMS of 0.5 / sqrt(2), about 0.354.
  EXPECT_NEAR(early.rms, 0.5 / std::sqrt(2.0), 0.02);
  // Still unfinished after playing, so the sound heard came from a partial download.
  EXPECT_FALSE(request->isDone());

  server_.Release(path);
  ASSERT_TRUE(Settle([&] { return request->isDone(); }));
  EXPECT_EQ(request->error(), "");
  EXPECT_EQ(request->downloadProgress(), 1.0f);
  EXPECT_EQ(request->clip()->loadState, engine::AudioDataLoadState::Loaded);
}

// The test name drops the dot, giving "wav" and "mp3", because test names may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Formats, StreamedClipTest,
                         ::testing::Values(std::pair(".wav", AudioType::WAV),
                                           std::pair(".mp3", AudioType::MPEG)),
                         [](const auto& info) { return std::string(info.param.first + 1); });

TEST_F(AudioClipRequestTest, WithoutStreamingTheClipComesWhenTheWholeFileHas) {
  server_.SetFault("/tone.mp3", Fault::HoldAfter(SizeOf("tone.mp3") * 3 / 4));
  auto request = AudioClipRequest::GetAudioClip(server_.url("/tone.mp3"), AudioType::MPEG);
  request->SendWebRequest();
  // Some bytes have arrived by now, so the missing clip below is not just a download that has yet
  // to start.
  ASSERT_TRUE(Settle([&] { return request->downloadProgress() >= 0.1f; }));
  EXPECT_FALSE(request->clip());
  server_.Release("/tone.mp3");
  ASSERT_TRUE(Settle([&] { return request->isDone(); }));
  ASSERT_TRUE(request->clip()) << request->error();
  EXPECT_NEAR(request->clip()->length(), 1.0, 0.06);
  PlayAndListen(request->clip(), 0.5);
  EXPECT_NEAR(testing_support::ReadTone(heard_, 2, 0, 48'000).frequency, 440.0, 2.0);
}

TEST_F(AudioClipRequestTest, FailuresEndTheRequestWithTheirReason) {
  const struct {
    const char* name;
    const char* path;
    std::optional<Fault> fault;
    const char* message;
  } cases[] = {
      {"missing", "/none.wav", std::nullopt, "404"},
      {"cut off", "/tone.wav", Fault::CutAfter(SizeOf("tone.wav") / 2), "broke off"},
      {"stalled", "/tone.wav", Fault::HoldAfter(SizeOf("tone.wav") / 2), "stopped sending"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The last two cases use the same path, and the later fault takes the place of the earlier
    // one.
    if (c.fault) server_.SetFault(c.path, *c.fault);
    auto request = AudioClipRequest::GetAudioClip(server_.url(c.path), AudioType::WAV);
    request->streamAudio = true;
    // Well below the five seconds of Settle, so the stall is reported before the test gives up.
    request->stallTimeoutSeconds = 0.5;
    request->SendWebRequest();
    ASSERT_TRUE(Settle([&] { return request->isDone(); }));
    EXPECT_NE(request->error().find(c.message), std::string::npos) << request->error();
    EXPECT_TRUE(log_->Contains(platform::LogLevel::Error, request->url()));
  }
}

// A WAVE header may claim two gigabytes of samples, and a server may send bytes without end.
TEST_F(AudioClipRequestTest, AClaimPastItsFileIsNotBelievedAndSoundWithoutEndFails) {
  testing_support::TemporaryFolder folder;
  auto claiming = testing_support::WaveFile(std::vector<std::int16_t>(2 * 4800), 2, 48'000);
  // Overwrites the two size fields of the header, lowest byte first: byte 4 gets 0x14 and byte 40
  // gets 0xf0. The sizes agree with each other, as 0x7ffffff0 + 36 = 0x80000014, but the file
  // really holds 9600 values, or 4800 frames in two channels.
  for (int i = 0; i < 4; ++i) {
    claiming[4 + i] = static_cast<std::uint8_t>(0x80000014u >> (8 * i));
    claiming[40 + i] = static_cast<std::uint8_t>(0x7ffffff0u >> (8 * i));
  }
  ASSERT_TRUE(platform::WriteFileBytes(folder / "claims.wav", claiming));
  testing_support::TestWebServer server(folder.path());
  const struct {
    const char* name;
    std::optional<Fault> fault;
    const char* error;
    int frames;  // of the clip; -1: none
  } cases[] = {
      {"claims past its announced file", std::nullopt, "", 4800},
      {"sends without end", Fault::Endless(), "the source sent more than the 1048576 bytes allowed",
       -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.fault) server.SetFault("/claims.wav", *c.fault);
    auto request = AudioClipRequest::GetAudioClip(server.url("/claims.wav"), AudioType::WAV);
    request->streamAudio = true;
    // 1 << 20 is the 1048576 named in the expected error; the file itself is about 19 kB and stays
    // below it.
    request->maxBytes = 1 << 20;
    request->SendWebRequest();
    ASSERT_TRUE(Settle([&] { return request->isDone(); }));
    EXPECT_NE(request->error().find(c.error), std::string::npos) << request->error();
    if (c.frames >= 0) {
      ASSERT_TRUE(request->clip());
      EXPECT_EQ(request->clip()->samples(), c.frames);
    }
  }
}

TEST_F(AudioClipRequestTest, AbortEndsTheRequestAtOnce) {
  // Held after 1000 bytes, the request cannot finish by itself before the abort.
  server_.SetFault("/tone.wav", Fault::HoldAfter(1000));
  auto request = AudioClipRequest::GetAudioClip(server_.url("/tone.wav"), AudioType::WAV);
  request->SendWebRequest();
  request->Abort();
  // Checked without a tick in between: Abort itself must end the request.
  EXPECT_TRUE(request->isDone());
  EXPECT_EQ(request->error(), "Request aborted");
}

}  // namespace
