#include "app/content_tools/sample_media.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}

#include <fmt/format.h>

#include <cstring>
#include <memory>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "app/content_tools/sample_model.h"
#include "platform/json/json_mapper.h"
#include "platform/storage/file_system.h"
#include "platform/storage/path_containment.h"

namespace app {
namespace {

cv::Scalar RandomColour(cv::RNG& rng) { return {rng.uniform(0.0, 255.0), rng.uniform(0.0, 255.0), rng.uniform(0.0, 255.0)}; }

cv::Point RandomPoint(cv::RNG& rng, int width, int height) { return {rng.uniform(0, width), rng.uniform(0, height)}; }

// Corners and edges at every scale: what a feature tracker needs to find a page again.
void DrawShapes(cv::Mat& canvas, cv::RNG& rng, int count) {
  const int w = canvas.cols;
  const int h = canvas.rows;
  const int big = std::max(4, std::min(w, h) / 5);
  for (int i = 0; i < count; ++i) {
    const cv::Scalar colour = RandomColour(rng);
    const int thickness = rng.uniform(0, 3) == 0 ? cv::FILLED : rng.uniform(1, 5);
    switch (rng.uniform(0, 4)) {
      case 0: cv::circle(canvas, RandomPoint(rng, w, h), rng.uniform(3, big), colour, thickness, cv::LINE_AA); break;
      case 1: {
        const cv::Point a = RandomPoint(rng, w, h);
        cv::rectangle(canvas, a, a + cv::Point(rng.uniform(4, big), rng.uniform(4, big)), colour, thickness);
        break;
      }
      case 2: cv::line(canvas, RandomPoint(rng, w, h), RandomPoint(rng, w, h), colour, rng.uniform(1, 4), cv::LINE_AA); break;
      default: {
        std::vector<cv::Point> corners;
        const cv::Point centre = RandomPoint(rng, w, h);
        for (int k = rng.uniform(3, 7); k > 0; --k) corners.push_back(centre + cv::Point(rng.uniform(-big, big), rng.uniform(-big, big)));
        cv::fillPoly(canvas, std::vector{corners}, colour, cv::LINE_AA);
      }
    }
  }
}

void DrawLabel(cv::Mat& canvas, const std::string& label, double scale, cv::Point origin) {
  cv::putText(canvas, label, origin, cv::FONT_HERSHEY_DUPLEX, scale, {0, 0, 0}, static_cast<int>(scale * 6), cv::LINE_AA);
  cv::putText(canvas, label, origin, cv::FONT_HERSHEY_DUPLEX, scale, {255, 255, 255}, static_cast<int>(scale * 2), cv::LINE_AA);
}

struct CodecContextDeleter {
  void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FormatContextDeleter {
  void operator()(AVFormatContext* f) const {
    if (f->pb) avio_closep(&f->pb);
    avformat_free_context(f);
  }
};
struct FrameDeleter {
  void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketDeleter {
  void operator()(AVPacket* p) const { av_packet_free(&p); }
};

std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// Hands the frame (or, with none, the end of the stream) to the encoder and writes what comes out.
int EncodeAndWrite(AVCodecContext* codec, AVFormatContext* format, AVStream* stream, AVFrame* frame, AVPacket* packet) {
  int status = avcodec_send_frame(codec, frame);
  while (status >= 0) {
    status = avcodec_receive_packet(codec, packet);
    if (status == AVERROR(EAGAIN) || status == AVERROR_EOF) return 0;
    if (status < 0) return status;
    // Every frame lasts one tick; without a duration the last one falls outside the track.
    packet->duration = 1;
    av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
    packet->stream_index = stream->index;
    status = av_interleaved_write_frame(format, packet);
  }
  return status;
}

cv::Mat VideoFrame(const std::string& label, int width, int height, int index, int count) {
  cv::Mat frame(height, width, CV_8UC3);
  const double phase = static_cast<double>(index) / std::max(1, count);
  frame.setTo(cv::Scalar(40 + 120 * phase, 90, 200 - 120 * phase));
  cv::RNG rng(12345);  // the same shapes every frame, moved by the phase
  for (int i = 0; i < 12; ++i) {
    const cv::Point start = RandomPoint(rng, width, height);
    const cv::Point drift(static_cast<int>(rng.uniform(-1.0, 1.0) * width * phase), static_cast<int>(rng.uniform(-1.0, 1.0) * height * phase));
    cv::circle(frame, start + drift, rng.uniform(6, std::max(7, height / 6)), RandomColour(rng), cv::FILLED, cv::LINE_AA);
  }
  DrawLabel(frame, label, height / 160.0, {width / 10, height / 2});
  return frame;
}

struct PictureSpec {
  std::string file;
  std::string label;
  std::uint32_t seed = 1;
  int width = 640;
  int height = 480;
  static constexpr auto kJsonFields = std::make_tuple(
      platform::JsonField("file", &PictureSpec::file), platform::JsonField("label", &PictureSpec::label),
      platform::JsonField("seed", &PictureSpec::seed), platform::JsonField("width", &PictureSpec::width),
      platform::JsonField("height", &PictureSpec::height));
};

struct VideoSpec {
  std::string file;
  std::string label;
  int width = 320;
  int height = 240;
  int framesPerSecond = 15;
  int frameCount = 30;
  static constexpr auto kJsonFields = std::make_tuple(
      platform::JsonField("file", &VideoSpec::file), platform::JsonField("label", &VideoSpec::label),
      platform::JsonField("width", &VideoSpec::width), platform::JsonField("height", &VideoSpec::height),
      platform::JsonField("framesPerSecond", &VideoSpec::framesPerSecond),
      platform::JsonField("frameCount", &VideoSpec::frameCount));
};

struct ModelSpec {
  std::string file;
  std::string label;
  std::uint32_t seed = 1;
  float edge = 0.1f;
  int pictureSize = 256;
  static constexpr auto kJsonFields = std::make_tuple(
      platform::JsonField("file", &ModelSpec::file), platform::JsonField("label", &ModelSpec::label),
      platform::JsonField("seed", &ModelSpec::seed), platform::JsonField("edge", &ModelSpec::edge),
      platform::JsonField("pictureSize", &ModelSpec::pictureSize));
};

struct GeneratedFiles {
  std::vector<PictureSpec> pictures;
  std::vector<VideoSpec> videos;
  std::vector<ModelSpec> models;
  static constexpr auto kJsonFields = std::make_tuple(platform::JsonField("pictures", &GeneratedFiles::pictures),
                                                      platform::JsonField("videos", &GeneratedFiles::videos),
                                                      platform::JsonField("models", &GeneratedFiles::models));
};

}  // namespace

platform::Result<std::vector<std::uint8_t>> MakeSamplePicture(const std::string& label, std::uint32_t seed, int width,
                                                              int height) {
  using R = platform::Result<std::vector<std::uint8_t>>;
  if (width < 16 || height < 16 || width > 8192 || height > 8192) return R::Failure("picture size out of range");
  cv::RNG rng(seed);
  cv::Mat canvas(height, width, CV_8UC3);
  canvas.setTo(RandomColour(rng));
  DrawShapes(canvas, rng, 220);
  cv::Mat grain(height, width, CV_8UC3);
  rng.fill(grain, cv::RNG::NORMAL, cv::Scalar::all(0), cv::Scalar::all(14));
  canvas += grain;
  canvas -= grain * 0.5;
  DrawLabel(canvas, label, height / 200.0, {width / 12, height * 3 / 5});
  std::vector<std::uint8_t> jpeg;
  if (!cv::imencode(".jpg", canvas, jpeg, {cv::IMWRITE_JPEG_QUALITY, 88})) return R::Failure("JPEG encoding failed");
  return R::Success(std::move(jpeg));
}

platform::Result<bool> WriteSampleVideo(const std::filesystem::path& file, const std::string& label, int width,
                                        int height, int framesPerSecond, int frameCount) {
  using R = platform::Result<bool>;
  if (width % 2 || height % 2 || width < 16 || height < 16 || framesPerSecond < 1 || frameCount < 1)
    return R::Failure("video size, rate or length out of range (sizes must be even)");
  const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
  if (!encoder) return R::Failure("this FFmpeg has no MPEG-4 encoder");

  AVFormatContext* rawFormat = nullptr;
  if (avformat_alloc_output_context2(&rawFormat, nullptr, "mp4", file.c_str()) < 0 || !rawFormat)
    return R::Failure("no MP4 muxer");
  std::unique_ptr<AVFormatContext, FormatContextDeleter> format(rawFormat);
  format->flags |= AVFMT_FLAG_BITEXACT;  // no version strings or dates: the same bytes every time
  std::unique_ptr<AVCodecContext, CodecContextDeleter> codec(avcodec_alloc_context3(encoder));
  codec->width = width;
  codec->height = height;
  codec->time_base = {1, framesPerSecond};
  codec->framerate = {framesPerSecond, 1};
  codec->pix_fmt = AV_PIX_FMT_YUV420P;
  codec->bit_rate = 500'000;
  codec->gop_size = framesPerSecond;
  codec->max_b_frames = 0;
  codec->thread_count = 1;
  codec->flags |= AV_CODEC_FLAG_BITEXACT;
  if (format->oformat->flags & AVFMT_GLOBALHEADER) codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (int status = avcodec_open2(codec.get(), encoder, nullptr); status < 0) return R::Failure("encoder: " + AvError(status));

  AVStream* stream = avformat_new_stream(format.get(), nullptr);
  if (!stream || avcodec_parameters_from_context(stream->codecpar, codec.get()) < 0) return R::Failure("no video stream");
  stream->time_base = codec->time_base;
  if (!platform::CreateFolder(file.parent_path())) return R::Failure("cannot create " + file.parent_path().string());
  if (int status = avio_open(&format->pb, file.c_str(), AVIO_FLAG_WRITE); status < 0)
    return R::Failure(file.string() + ": " + AvError(status));
  if (int status = avformat_write_header(format.get(), nullptr); status < 0) return R::Failure("header: " + AvError(status));

  std::unique_ptr<AVFrame, FrameDeleter> frame(av_frame_alloc());
  std::unique_ptr<AVPacket, PacketDeleter> packet(av_packet_alloc());
  frame->format = AV_PIX_FMT_YUV420P;
  frame->width = width;
  frame->height = height;
  if (av_frame_get_buffer(frame.get(), 0) < 0) return R::Failure("no frame buffer");
  for (int i = 0; i < frameCount; ++i) {
    if (av_frame_make_writable(frame.get()) < 0) return R::Failure("frame not writable");
    cv::Mat yuv;
    cv::cvtColor(VideoFrame(label, width, height, i, frameCount), yuv, cv::COLOR_BGR2YUV_I420);
    const std::uint8_t* plane = yuv.data;
    for (int p = 0; p < 3; ++p) {
      const int planeWidth = p == 0 ? width : width / 2;
      const int planeHeight = p == 0 ? height : height / 2;
      for (int row = 0; row < planeHeight; ++row)
        std::memcpy(frame->data[p] + static_cast<std::ptrdiff_t>(row) * frame->linesize[p], plane + row * planeWidth, planeWidth);
      plane += planeWidth * planeHeight;
    }
    frame->pts = i;
    if (int status = EncodeAndWrite(codec.get(), format.get(), stream, frame.get(), packet.get()); status < 0)
      return R::Failure("encoding: " + AvError(status));
  }
  if (int status = EncodeAndWrite(codec.get(), format.get(), stream, nullptr, packet.get()); status < 0)
    return R::Failure("encoding: " + AvError(status));
  if (int status = av_write_trailer(format.get()); status < 0) return R::Failure("trailer: " + AvError(status));
  return R::Success(true);
}

std::vector<std::string> WriteSampleMedia(const std::filesystem::path& authoringFolder) {
  const std::filesystem::path listFile = authoringFolder / "generated.json";
  auto text = platform::ReadTextFile(listFile);
  if (!text) return {listFile.string() + ": " + text.Error()};
  auto list = platform::FromJson<GeneratedFiles>(text.Value());
  if (!list.HasRecord()) return {listFile.string() + ": " + (list.IsError() ? list.Error() : "empty document")};

  std::vector<std::string> problems;
  auto destination = [&](const std::string& path) -> std::optional<std::filesystem::path> {
    auto file = platform::ResolveInside(authoringFolder, path);
    if (!file) problems.push_back(fmt::format("{}: \"{}\" leads out of the authoring folder", listFile.string(), path));
    return file;
  };
  for (const PictureSpec& picture : list.Value().pictures) {
    const auto file = destination(picture.file);
    if (!file) continue;
    auto jpeg = MakeSamplePicture(picture.label, picture.seed, picture.width, picture.height);
    if (!jpeg) problems.push_back(picture.file + ": " + jpeg.Error());
    else if (!platform::CreateFolder(file->parent_path()) || !platform::WriteFileBytes(*file, jpeg.Value()))
      problems.push_back(picture.file + ": cannot be written");
  }
  for (const VideoSpec& video : list.Value().videos) {
    const auto file = destination(video.file);
    if (!file) continue;
    auto written = WriteSampleVideo(*file, video.label, video.width, video.height, video.framesPerSecond, video.frameCount);
    if (!written) problems.push_back(video.file + ": " + written.Error());
  }
  for (const ModelSpec& model : list.Value().models) {
    const auto file = destination(model.file);
    if (!file) continue;
    auto written = WriteSampleModel(*file, model.label, model.seed, model.edge, model.pictureSize);
    if (!written) problems.push_back(model.file + ": " + written.Error());
  }
  return problems;
}

}  // namespace app
