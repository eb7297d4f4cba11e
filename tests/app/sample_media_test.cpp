/*
 * Checks the generator of sample pictures, videos and tones by decoding what it produces with
 * OpenCV, FFmpeg and the media probe. Single pictures, clips and tones are made directly and
 * tested for repeatable bytes, size, detail, frame count, codec or amplitude. The list-driven path
 * starts from a generated.json in a temporary folder, from which WriteSampleMedia() writes the
 * files and returns a list of problems, empty on success. DecodedFrames() serves both paths by
 * really decoding the video instead of believing its header.
 */
#include "app/content_tools/sample_media.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <opencv2/features2d.hpp>
#include <opencv2/imgcodecs.hpp>

#include "platform/storage/file_system.h"
#include "support/media_probe.h"
#include "support/temporary_folder.h"

namespace app {
namespace {

// Counts the frames that the best video stream decodes to. The result is -1 when the file cannot
// be opened, has no video stream or its decoder does not open, and 0 when the decoder opens but
// yields no picture.
int DecodedFrames(const std::filesystem::path& file) {
  AVFormatContext* format = nullptr;
  // On failure avformat_open_input leaves no context behind, so returning here leaks nothing.
  if (avformat_open_input(&format, file.c_str(), nullptr, nullptr) < 0) return -1;
  int frames = -1;
  const int video = avformat_find_stream_info(format, nullptr) >= 0
                        ? av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0)
                        : -1;
  if (video >= 0) {
    const AVCodec* decoder = avcodec_find_decoder(format->streams[video]->codecpar->codec_id);
    AVCodecContext* codec = avcodec_alloc_context3(decoder);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    if (avcodec_parameters_to_context(codec, format->streams[video]->codecpar) >= 0 &&
        avcodec_open2(codec, decoder, nullptr) >= 0) {
      // From here on a result of 0 means "opened, but no frames", as distinct from -1.
      frames = 0;
      while (av_read_frame(format, packet) >= 0) {
        // Sound packets are read as well and passed over. A packet may yield no frame or several,
        // so the decoder is emptied after each one, which also keeps it ready to accept the next.
        if (packet->stream_index == video) avcodec_send_packet(codec, packet);
        av_packet_unref(packet);
        while (avcodec_receive_frame(codec, frame) == 0) ++frames;
      }
      // A null packet tells the decoder that the stream has ended, and it then hands out the
      // frames it was holding back. Without this the count could fall short.
      avcodec_send_packet(codec, nullptr);
      while (avcodec_receive_frame(codec, frame) == 0) ++frames;
    }
    // Reached whether or not the decoder opened, so these three are released on both paths.
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
  }
  avformat_close_input(&format);
  return frames;
}

// The encoded bytes are compared, not just the pixels: the same label, seed and size must repeat
// exactly, while seed 12 in place of 11 must change them.
TEST(SampleMediaTest, PicturesAreTheSameEveryTimeAndRichInFeatures) {
  const auto first = MakeSamplePicture("COVER", 11, 480, 640);
  ASSERT_TRUE(first) << first.Error();
  EXPECT_EQ(MakeSamplePicture("COVER", 11, 480, 640).Value(), first.Value());
  EXPECT_NE(MakeSamplePicture("COVER", 12, 480, 640).Value(), first.Value());

  const cv::Mat picture = cv::imdecode(first.Value(), cv::IMREAD_COLOR);
  ASSERT_EQ(picture.cols, 480);
  ASSERT_EQ(picture.rows, 640);
  std::vector<cv::KeyPoint> keypoints;
  // ORB is asked for at most 1000 keypoints, so 900 means that the picture nearly fills the quota.
  cv::ORB::create(1000)->detect(picture, keypoints);
  EXPECT_GE(keypoints.size(), 900u) << "too little texture to track";
}

// A chroma-key page: the flat area holds exactly its colour (within the JPEG's error), the rest
// of the picture keeps its detail.
TEST(SampleMediaTest, AFlatAreaIsOneColourInsideThePicture) {
  // Position and size are fractions of the picture: on 480x640 the area starts at (120, 64) and
  // measures 240x256, so it ends at column 360 and row 320.
  const FlatArea area{0.25f, 0.1f, 0.5f, 0.4f, 0x1F, 0xB8, 0x3A};
  const auto jpeg = MakeSamplePicture("WINDOW", 73, 480, 640, area);
  ASSERT_TRUE(jpeg) << jpeg.Error();
  const cv::Mat picture = cv::imdecode(jpeg.Value(), cv::IMREAD_COLOR);
  const cv::Rect inside(130, 74, 220, 236);  // the area 10 pixels in from its edges
  cv::Scalar mean, deviation;
  cv::meanStdDev(picture(inside), mean, deviation);
  // OpenCV keeps channels as blue, green, red, so the colour's bytes are compared in reverse
  // order.
  EXPECT_NEAR(mean[0], 0x3A, 3);
  EXPECT_NEAR(mean[1], 0xB8, 3);
  EXPECT_NEAR(mean[2], 0x1F, 3);
  EXPECT_LT(deviation[1], 3);
  // Rows 400 to 639 lie wholly below the flat area, which ends at row 320.
  cv::meanStdDev(picture(cv::Rect(0, 400, 480, 240)), mean, deviation);
  EXPECT_GT(deviation[1], 20) << "the rest of the page lost its detail";
}

TEST(SampleMediaTest, AFlatAreaOutsideThePictureOrWithABadColourIsRefused) {
  // The first area reaches 0.5 + 0.6 = 1.1 across, past the right edge; the second has two numbers
  // instead of four; the third gives its colour as a word.
  for (const char* picture : {R"("flatArea": [0.5, 0.1, 0.6, 0.2])", R"("flatArea": [0.1, 0.1])",
                              R"("flatArea": [0.1, 0.1, 0.2, 0.2], "flatColor": "green")"}) {
    SCOPED_TRACE(picture);
    testing_support::TemporaryFolder folder;
    ASSERT_TRUE(platform::WriteTextFile(
        folder / "generated.json",
        std::string(
            R"({"pictures": [{"file": "a.jpg", "label": "A", "width": 64, "height": 64, )") +
            picture + "}]}"));
    const auto problems = WriteSampleMedia(folder.path());
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("a.jpg: flat"), std::string::npos) << problems[0];
    // A refused picture leaves no file behind, not even one without its flat area.
    EXPECT_FALSE(std::filesystem::exists(folder / "a.jpg"));
  }
}

TEST(SampleMediaTest, VideosAreTheSameEveryTimeAndPlayBack) {
  testing_support::TemporaryFolder folder;
  // 160x120 at 10 frames a second with 12 frames, a clip of 1.2 s; both files are made from the
  // same arguments so that their bytes can be compared.
  ASSERT_TRUE(WriteSampleVideo(folder / "a.mp4", "Clip", 160, 120, 10, 12));
  ASSERT_TRUE(WriteSampleVideo(folder / "b.mp4", "Clip", 160, 120, 10, 12));
  EXPECT_EQ(platform::ReadFileBytes(folder / "a.mp4").Value(),
            platform::ReadFileBytes(folder / "b.mp4").Value());
  EXPECT_EQ(DecodedFrames(folder / "a.mp4"), 12);
  // An odd width is refused, and the function reports it by its result.
  EXPECT_FALSE(WriteSampleVideo(folder / "odd.mp4", "Clip", 161, 120, 10, 12));

  const auto probe = testing_support::ProbeMedia(folder / "a.mp4");
  ASSERT_TRUE(probe);
  const auto* video = testing_support::FindStream(*probe, "video");
  const auto* sound = testing_support::FindStream(*probe, "audio");
  ASSERT_TRUE(video && sound);
  EXPECT_EQ((*video)["codec_name"], "h264");
  EXPECT_EQ((*sound)["codec_name"], "aac");
}

TEST(SampleMediaTest, TheToneIsA440HzSine) {
  testing_support::TemporaryFolder folder;
  // One second at 44,100 samples a second must give exactly 44,100 samples, with the sine peaking
  // at half of full scale. A frequency of 0 is refused.
  ASSERT_TRUE(WriteSampleTone(folder / "tone.wav", 440, 1.0, 44'100));
  const auto samples = testing_support::DecodeFirstChannel(folder / "tone.wav", 44'100);
  EXPECT_EQ(samples.size(), 44'100u);
  EXPECT_NEAR(testing_support::ToneAmplitude(samples, 44'100, 440), 0.5, 0.01);
  EXPECT_FALSE(WriteSampleTone(folder / "none.wav", 0, 1.0, 44'100));
}

TEST(SampleMediaTest, TheListedFilesAreWritten) {
  testing_support::TemporaryFolder folder;
  ASSERT_TRUE(platform::WriteTextFile(folder / "generated.json", R"({
      "pictures": [{"file": "Images/p.jpg", "label": "P", "seed": 3, "width": 64, "height": 48}],
      "videos": [{"file": "Media/v.mp4", "label": "V", "width": 64, "height": 48, "framesPerSecond": 5, "frameCount": 3}],
      "sounds": [{"file": "Media/t.wav", "frequency": 440, "seconds": 0.5, "sampleRate": 22050}]})"));
  // The test creates neither Images nor Media, so the writer has to make the folders it needs. An
  // empty list means that no entry had a problem.
  EXPECT_TRUE(WriteSampleMedia(folder.path()).empty());
  EXPECT_TRUE(platform::FileExists(folder / "Media/t.wav"));
  EXPECT_TRUE(platform::FileExists(folder / "Images/p.jpg"));
  EXPECT_EQ(DecodedFrames(folder / "Media/v.mp4"), 3);

  // Replaces the list with one whose file name climbs out of the folder; that entry must be
  // reported.
  ASSERT_TRUE(platform::WriteTextFile(folder / "generated.json",
                                      R"({"pictures": [{"file": "../p.jpg", "label": "P"}]})"));
  const auto problems = WriteSampleMedia(folder.path());
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("leads out"), std::string::npos);
}

}  // namespace
}  // namespace app
