/*
 * Decodes generated sample clips with the FFmpeg-based decoders and compares the results with what
 * the clips are known to contain. Sound is judged by length, pitch and level. Video goes through
 * OpenVideo and usually NextPictures, which reads the number shown in each picture so that order
 * and timing can be checked together. The remaining tests cover plane copying, size limits and the
 * error text for sources that cannot be opened.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <variant>
#include <vector>

#include "backends/media/ffmpeg_audio_decoder.h"
#include "backends/media/ffmpeg_video_decoder.h"
#include "platform/storage/file_system.h"
#include "support/sample_clips.h"

namespace {

using testing_support::SampleClips;

// The parameter is a file extension with its dot, which selects the sample tone to decode.
class FfmpegAudioDecoderTest : public ::testing::TestWithParam<const char*> {};

TEST_P(FfmpegAudioDecoderTest, DecodesTheToneAtItsPitchAndLevel) {
  const auto file = platform::ReadFileBytes(SampleClips::Tone(GetParam()));
  ASSERT_TRUE(file) << file.Error();
  const auto decoded = platform::FfmpegAudioDecoder().Decode(file.Value());
  ASSERT_TRUE(decoded) << decoded.Error();
  EXPECT_EQ(decoded.Value().sampleRate, 44'100);
  // With one channel the sample count divided by the rate is the length in seconds, which the next
  // check relies on. Its tolerance of 0.06 s is 2646 samples, a little over two MP3 frames of
  // 1152.
  ASSERT_EQ(decoded.Value().channels, 1);
  // Lossy codecs pad the start and the end by a frame or two.
  EXPECT_NEAR(static_cast<double>(decoded.Value().samples.size()) / 44'100, 1.0, 0.06);
  // The middle of the clip, clear of the codecs' silent padding.
  const std::span<const float> all(decoded.Value().samples);
  // Skips the first tenth and keeps eight tenths, so the last tenth is left out as well.
  const auto tone =
      testing_support::ReadTone(all.subspan(all.size() / 10, all.size() * 8 / 10), 1, 0, 44'100);
  EXPECT_NEAR(tone.frequency, SampleClips::kTone, 2.0);
  // A sine of amplitude 0.5 has an RMS of 0.5 / sqrt(2), about 0.354.
  EXPECT_NEAR(tone.rms, 0.5 / std::sqrt(2.0), 0.02);
}

// The name generator skips the dot, since GoogleTest does not accept it in a test name.
INSTANTIATE_TEST_SUITE_P(Formats, FfmpegAudioDecoderTest,
                         ::testing::Values(".wav", ".mp3", ".ogg", ".m4a"),
                         [](const auto& info) { return std::string(info.param + 1); });

TEST(FfmpegAudioDecoderTest, BytesThatAreNoSoundFileFail) {
  const std::vector<std::uint8_t> noise(4096, 0x5a);
  const auto decoded = platform::FfmpegAudioDecoder().Decode(noise);
  ASSERT_FALSE(decoded);
  EXPECT_FALSE(decoded.Error().empty());
}

// Opens a stream or records a failure and returns null. The failure does not end the calling test,
// so callers must assert the pointer before using it.
std::unique_ptr<platform::MediaStream> OpenVideo(const platform::MediaInput& input) {
  auto stream = platform::FfmpegVideoDecoder().Open(input, {});
  EXPECT_TRUE(stream) << stream.Error();
  return stream ? std::move(stream).Value() : nullptr;
}

// Times and shown numbers of the next `count` pictures.
std::vector<std::pair<double, int>> NextPictures(platform::MediaStream& stream, int count) {
  // The result can be shorter than count when the stream ends or a read fails, so callers check
  // its size. One set of planes serves all the frames.
  std::vector<std::pair<double, int>> pictures;
  platform::YuvPlanes planes;
  while (static_cast<int>(pictures.size()) < count) {
    auto item = stream.Read();
    if (!item) {
      ADD_FAILURE() << item.Error();
      break;
    }
    if (std::holds_alternative<platform::EndOfMedia>(item.Value())) break;
    // Items that are not video frames, such as sound, are passed over and do not count.
    if (auto* frame = std::get_if<std::unique_ptr<platform::VideoFrame>>(&item.Value())) {
      (*frame)->CopyPlanes(planes);
      pictures.emplace_back((*frame)->time(), testing_support::ReadFrameNumber(planes));
    }
  }
  return pictures;
}

TEST(FfmpegVideoDecoderTest, DescribesTheClipAndDecodesEveryFrameInOrder) {
  auto stream = OpenVideo({.location = SampleClips::Video().string()});
  ASSERT_TRUE(stream);
  const platform::MediaInfo& info = stream->info();
  EXPECT_TRUE(info.hasVideo);
  EXPECT_EQ(info.width, 128);
  EXPECT_EQ(info.height, 96);
  EXPECT_DOUBLE_EQ(info.frameRate, SampleClips::kFramesPerSecond);
  EXPECT_EQ(info.frameCount, SampleClips::kFrameCount);
  EXPECT_DOUBLE_EQ(info.duration, 1.5);
  EXPECT_TRUE(info.hasAudio);
  EXPECT_EQ(info.sampleRate, 44'100);

  // Asks for more pictures than the clip has, so that a surplus frame would show up in the size
  // check.
  const auto pictures = NextPictures(*stream, 100);
  ASSERT_EQ(pictures.size(), static_cast<std::size_t>(SampleClips::kFrameCount));
  for (int i = 0; i < SampleClips::kFrameCount; ++i) {
    // Exact comparison works because sixteenths have an exact binary form; frame 5 is at 0.3125.
    EXPECT_EQ(pictures[i].first, i / 16.0) << "frame " << i;
    EXPECT_EQ(pictures[i].second, i) << "frame " << i;
  }
}

TEST(FfmpegVideoDecoderTest, ReadsFromBytesAndSeeksBackToAKeyFrame) {
  const auto bytes = platform::ReadFileBytes(SampleClips::Video());
  ASSERT_TRUE(bytes);
  auto stream =
      OpenVideo({.location = "numbered.mp4",
                 .bytes = std::make_shared<const std::vector<std::uint8_t>>(bytes.Value())});
  ASSERT_TRUE(stream);
  // Moves the stream on to frame 19 at 1.1875 s, so the seek starts from a position well into the
  // clip.
  NextPictures(*stream, 20);
  ASSERT_TRUE(stream->Seek(1.2));
  // The reads start again at a key frame at or before the time asked for.
  const auto after = NextPictures(*stream, 1);
  ASSERT_EQ(after.size(), 1u);
  EXPECT_LE(after[0].first, 1.2);
  // A time above zero proves that the seek did not simply go back to the start of the clip. The
  // number shown must then fit the time: a key frame at 1.0 s would show 16.
  EXPECT_GT(after[0].first, 0.0);
  EXPECT_EQ(after[0].second, static_cast<int>(after[0].first * 16));
}

TEST(FfmpegVideoDecoderTest, CopiesPackedPlanesWithTheStreamsMatrixAndRange) {
  auto stream = OpenVideo({.location = SampleClips::SilentVideo().string()});
  ASSERT_TRUE(stream);
  EXPECT_FALSE(stream->info().hasAudio);
  auto item = stream->Read();
  ASSERT_TRUE(item);
  auto* frame = std::get_if<std::unique_ptr<platform::VideoFrame>>(&item.Value());
  ASSERT_TRUE(frame);
  // Memory of a larger picture is reused, never left over.
  platform::YuvPlanes planes{.width = 1, .height = 1, .y = std::vector<std::uint8_t>(99'999, 7)};
  (*frame)->CopyPlanes(planes);
  EXPECT_EQ(planes.width, 128);
  EXPECT_EQ(planes.height, 96);
  EXPECT_TRUE(planes.complete());
  // The encoder writes limited-range BT.601: the grey background is luma 126, chroma 128.
  EXPECT_FALSE(planes.fullRange);
  EXPECT_EQ(planes.matrix, platform::YuvMatrix::Bt601);
  // The last luma byte is the bottom right corner, which belongs to the background. The tolerance
  // of 3 allows for lossy encoding.
  EXPECT_NEAR(planes.y[planes.y.size() - 1], 126, 3);
  EXPECT_NEAR(planes.u[planes.u.size() / 2], 128, 3);
  EXPECT_EQ(testing_support::ReadFrameNumber(planes), 0);
}

// Each frame a player holds costs width x height x 4 bytes, and it holds several.
TEST(FfmpegVideoDecoderTest, FramesPastThePictureLimitsAreRefusedWhenTheStreamOpens) {
  const platform::MediaInput clip{.location = SampleClips::Video().string()};
  auto probe = OpenVideo(clip);
  ASSERT_TRUE(probe);
  const int width = probe->info().width;
  const int height = probe->info().height;
  struct Case {
    platform::ImageLimits limits;
    bool opens;
  };
  // The first case sits exactly on all three limits and must open, so the limits are inclusive.
  // The others go one below a single limit and leave the rest at their defaults. For 128 x 96 the
  // pixel limit is 12288, and 12287 is refused; 1LL makes the product 64 bits wide.
  const Case cases[] = {
      {{.maxWidth = width, .maxHeight = height, .maxPixels = 1LL * width * height}, true},
      {{.maxWidth = width - 1}, false},
      {{.maxHeight = height - 1}, false},
      {{.maxPixels = 1LL * width * height - 1}, false},
  };
  for (const auto& c : cases) {
    auto stream = platform::FfmpegVideoDecoder(c.limits).Open(clip, {});
    EXPECT_EQ(static_cast<bool>(stream), c.opens) << c.limits.maxWidth << " " << c.limits.maxHeight;
    if (!stream) {
      EXPECT_NE(stream.Error().find("its frames are too large"), std::string::npos);
    }
  }
  // A sound file has no frames to limit.
  EXPECT_TRUE(platform::FfmpegVideoDecoder({.maxPixels = 0})
                  .Open({.location = SampleClips::Tone(".wav").string()}, {.video = false}));
}

TEST(FfmpegVideoDecoderTest, FailuresNameTheSource) {
  const struct {
    const char* name;
    platform::MediaInput input;
  } cases[] = {
      {"missing file", {.location = "/nowhere/clip.mp4"}},
      {"not a video",
       {.location = "junk.mp4",
        .bytes = std::make_shared<const std::vector<std::uint8_t>>(2048, 7)}},
      {"no server", {.location = "http://127.0.0.1:9/clip.mp4"}},
  };
  for (const auto& c : cases) {
    // The short stall timeout keeps the server case from holding up the test run.
    auto stream = platform::FfmpegVideoDecoder().Open(
        c.input, {.stallTimeout = std::chrono::milliseconds(500)});
    ASSERT_FALSE(stream) << c.name;
    // The location must appear even for the input handed over as bytes, where it serves as a name.
    EXPECT_NE(stream.Error().find(c.input.location), std::string::npos)
        << c.name << ": " << stream.Error();
  }
}

}  // namespace
