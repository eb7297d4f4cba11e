/*
 * Reads a container packet by packet and hands out decoded pictures and sound blocks, each timed
 * in seconds from the start of the stream. Open builds the input and then the decoders; after that
 * Read alternates between asking the decoders for output (Receive) and giving them one more packet
 * (Feed). At the end of the input the decoders are switched to draining, and the done flags record
 * when each has run dry. Seek resets that state, so reading can go on after the end was reached.
 */
#include "backends/media/ffmpeg_media_stream.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "backends/media/ffmpeg_frame_converter.h"
#include "backends/media/ffmpeg_input.h"

namespace platform {
namespace {

// Owns a reference to the decoded picture, so the pixels are converted only if CopyPlanes is
// called. Sharing the converter keeps it alive for a frame that outlives its stream.
class FfmpegVideoFrame : public VideoFrame {
 public:
  FfmpegVideoFrame(AvFramePtr frame, double time, std::shared_ptr<FfmpegFrameConverter> converter)
      : frame_(std::move(frame)), time_(time), converter_(std::move(converter)) {}
  double time() const override { return time_; }
  void CopyPlanes(YuvPlanes& planes) override { converter_->Copy(*frame_, planes); }

 private:
  AvFramePtr frame_;
  double time_;
  std::shared_ptr<FfmpegFrameConverter> converter_;
};

// A stamp counts units of its time base: 3000 in a base of 1/90000 is 0.0333 seconds.
double Seconds(std::int64_t stamp, AVRational base) {
  return static_cast<double>(stamp) * base.num / base.den;
}

Result<AvCodecContextPtr> OpenDecoder(const AVStream& stream) {
  using R = Result<AvCodecContextPtr>;
  const AVCodec* codec = avcodec_find_decoder(stream.codecpar->codec_id);
  if (!codec)
    return R::Failure(std::string("no decoder for ") + avcodec_get_name(stream.codecpar->codec_id));
  AvCodecContextPtr context(avcodec_alloc_context3(codec));
  if (!context || avcodec_parameters_to_context(context.get(), stream.codecpar) < 0)
    return R::Failure("cannot set up the decoder");
  context->thread_count = 1;
  // Packet stamps are in the stream's units; without this a decoder that drops priming samples
  // cannot shift its time stamps to match.
  context->pkt_timebase = stream.time_base;
  if (int status = avcodec_open2(context.get(), codec, nullptr); status < 0)
    return R::Failure(std::string("cannot open the ") + codec->name +
                      " decoder: " + AvErrorText(status));
  return R::Success(std::move(context));
}

}  // namespace

Result<std::unique_ptr<MediaStream>> FfmpegMediaStream::Open(const MediaInput& input,
                                                             const MediaOpenOptions& options,
                                                             const ImageLimits& frameLimits) {
  using R = Result<std::unique_ptr<MediaStream>>;
  auto opened = FfmpegInput::Open(input, options);
  if (!opened) return R::Failure("Cannot open " + input.location + ": " + opened.Error());
  // The constructor is private, which rules out make_unique.
  std::unique_ptr<FfmpegMediaStream> stream(
      new FfmpegMediaStream(std::move(opened).Value(), input.location));
  if (auto ready = stream->OpenDecoders(options, frameLimits); !ready)
    return R::Failure("Cannot read " + input.location + ": " + ready.Error());
  return R::Success(std::move(stream));
}

FfmpegMediaStream::FfmpegMediaStream(std::unique_ptr<FfmpegInput> input, std::string location)
    : input_(std::move(input)), location_(std::move(location)) {}

// Defined here because the header only forward-declares FfmpegInput, and its unique_ptr needs the
// complete type to delete it.
FfmpegMediaStream::~FfmpegMediaStream() = default;

// Picks the tracks, opens their decoders and fills info_. Any failure leaves a half-built stream,
// which Open drops.
Result<bool> FfmpegMediaStream::OpenDecoders(const MediaOpenOptions& options,
                                             const ImageLimits& frameLimits) {
  using R = Result<bool>;
  AVFormatContext* format = input_->format();
  if (int status = avformat_find_stream_info(format, nullptr); status < 0)
    return R::Failure(Describe(status));
  // With no such track the result is a negative error code, so a negative index means "not used"
  // from here on. It can never equal a packet's stream index.
  if (options.video)
    videoIndex_ = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (options.audio)
    audioIndex_ = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  if (videoIndex_ < 0 && audioIndex_ < 0)
    return R::Failure(options.video ? "no video or sound track" : "no sound track");

  // The container's duration is in microseconds (AV_TIME_BASE); a video track's own duration
  // replaces it below when it is known.
  if (format->duration > 0) info_.duration = Seconds(format->duration, AVRational{1, AV_TIME_BASE});
  if (videoIndex_ >= 0) {
    const AVStream& stream = *format->streams[videoIndex_];
    // Checked against the declared size before the decoder is opened, so a refused track costs no
    // decoder.
    if (std::string refused = frameLimits.Refusal(stream.codecpar->width, stream.codecpar->height);
        !refused.empty())
      return R::Failure("its frames are too large: " + refused);
    auto decoder = OpenDecoder(stream);
    if (!decoder) return R::Failure(decoder.Error());
    video_ = std::move(decoder).Value();
    videoDone_ = false;
    converter_ = std::make_shared<FfmpegFrameConverter>();
    info_.hasVideo = true;
    info_.width = video_->width;
    info_.height = video_->height;
    const AVRational rate = av_guess_frame_rate(format, format->streams[videoIndex_], nullptr);
    info_.frameRate = rate.den > 0 ? av_q2d(rate) : 0.0;
    // Without a stored count it is estimated: 10 seconds at 25 frames a second give 250.
    info_.frameCount =
        stream.nb_frames > 0 ? stream.nb_frames : std::llround(info_.duration * info_.frameRate);
    if (stream.duration > 0) info_.duration = Seconds(stream.duration, stream.time_base);
    // Both tracks are timed from this one origin, which keeps them in step; sound that starts
    // before the first picture gets a negative time. The sound track sets the origin only when
    // there is no video.
    if (stream.start_time != AV_NOPTS_VALUE) origin_ = Seconds(stream.start_time, stream.time_base);
  }
  if (audioIndex_ >= 0) {
    const AVStream& stream = *format->streams[audioIndex_];
    auto decoder = OpenDecoder(stream);
    if (!decoder) return R::Failure(decoder.Error());
    audio_ = std::move(decoder).Value();
    audioDone_ = false;
    info_.hasAudio = true;
    info_.sampleRate = audio_->sample_rate;
    // More than two channels are mixed down to stereo, and mono stays mono. The resampler keeps
    // the sample rate and changes only the layout and the sample format, to interleaved float.
    info_.channels = std::min(2, audio_->ch_layout.nb_channels);
    if (videoIndex_ < 0 && stream.start_time != AV_NOPTS_VALUE)
      origin_ = Seconds(stream.start_time, stream.time_base);
    AVChannelLayout layout;
    av_channel_layout_default(&layout, info_.channels);
    SwrContext* resampler = nullptr;
    const int status = swr_alloc_set_opts2(&resampler, &layout, AV_SAMPLE_FMT_FLT, info_.sampleRate,
                                           &audio_->ch_layout, audio_->sample_fmt,
                                           audio_->sample_rate, 0, nullptr);
    // Taken over before the check, so that a failed swr_init still frees it.
    resampler_.reset(resampler);
    if (status < 0 || swr_init(resampler) < 0) return R::Failure("cannot convert the sound track");
  }
  // A download read from the start only (an Ogg stream says its length on its last page) is
  // timed by its size and bit rate.
  const std::int64_t bitRate = format->bit_rate > 0 ? format->bit_rate
                               : audioIndex_ >= 0 ? format->streams[audioIndex_]->codecpar->bit_rate
                                                  : 0;
  // For example, 1,000,000 bytes at 128,000 bits a second are taken as 62.5 seconds.
  if (info_.duration <= 0.0 && bitRate > 0 && input_->transfer().total > 0)
    info_.duration =
        static_cast<double>(input_->transfer().total) * 8.0 / static_cast<double>(bitRate);
  // The demuxer may then drop packets of the tracks nobody decodes, instead of returning them to
  // Feed.
  for (unsigned i = 0; i < format->nb_streams; ++i)
    if (static_cast<int>(i) != videoIndex_ && static_cast<int>(i) != audioIndex_)
      format->streams[i]->discard = AVDISCARD_ALL;
  maxBytes_ = options.maxBytes;
  return R::Success(true);
}

// The order matters: a cancelled read also ends in an exit or timeout code, and would otherwise be
// reported as a source that stopped sending.
std::string FfmpegMediaStream::Describe(int code) const {
  if (input_->cancelled()) return "cancelled";
  if (code == AVERROR(ETIMEDOUT) || code == AVERROR_EXIT) return "the source stopped sending";
  if (const MediaTransfer sent = transfer(); sent.total > 0 && sent.received < sent.total)
    return "the source broke off after " + std::to_string(sent.received) + " of " +
           std::to_string(sent.total) + " bytes (" + AvErrorText(code) + ")";
  return AvErrorText(code);
}

AudioBlock FfmpegMediaStream::Resample(const AVFrame& frame) {
  AudioBlock block;
  block.time = frame.best_effort_timestamp == AV_NOPTS_VALUE
                   ? 0.0
                   : Seconds(frame.best_effort_timestamp,
                             input_->format()->streams[audioIndex_]->time_base) -
                         origin_;
  // This is an upper bound that counts samples held inside the resampler, so the block is made
  // that large and then cut to what was produced. A failed conversion leaves it empty.
  const int capacity = swr_get_out_samples(resampler_.get(), frame.nb_samples);
  block.samples.resize(static_cast<std::size_t>(std::max(0, capacity)) * info_.channels);
  auto* out = reinterpret_cast<std::uint8_t*>(block.samples.data());
  const int produced =
      swr_convert(resampler_.get(), &out, capacity,
                  const_cast<const std::uint8_t**>(frame.extended_data), frame.nb_samples);
  block.samples.resize(static_cast<std::size_t>(std::max(0, produced)) * info_.channels);
  return block;
}

// Asks the video decoder first, then the sound decoder. EAGAIN only means that more packets are
// needed; false is returned when neither has output, so both can then accept a packet.
Result<bool> FfmpegMediaStream::Receive(MediaItem& item) {
  using R = Result<bool>;
  if (!videoDone_) {
    const int status = avcodec_receive_frame(video_.get(), frame_.get());
    if (status == 0) {
      const std::int64_t stamp = frame_->best_effort_timestamp;
      const double time =
          stamp == AV_NOPTS_VALUE
              ? 0.0
              : Seconds(stamp, input_->format()->streams[videoIndex_]->time_base) - origin_;
      // Moves the reference without copying pixels and leaves frame_ blank for the next decode,
      // since both decoders write into it.
      AvFramePtr owned(av_frame_alloc());
      av_frame_move_ref(owned.get(), frame_.get());
      item = std::make_unique<FfmpegVideoFrame>(std::move(owned), time, converter_);
      return R::Success(true);
    }
    if (status == AVERROR_EOF)
      videoDone_ = true;
    else if (status != AVERROR(EAGAIN))
      return R::Failure("video: " + Describe(status));
  }
  if (!audioDone_) {
    const int status = avcodec_receive_frame(audio_.get(), frame_.get());
    if (status == 0) {
      item = Resample(*frame_);
      av_frame_unref(frame_.get());
      return R::Success(true);
    }
    if (status == AVERROR_EOF)
      audioDone_ = true;
    else if (status != AVERROR(EAGAIN))
      return R::Failure("sound: " + Describe(status));
  }
  return R::Success(false);
}

// Gives one packet to the decoder it belongs to, or starts draining at the end of the input.
Result<bool> FfmpegMediaStream::Feed() {
  using R = Result<bool>;
  const int status = av_read_frame(input_->format(), packet_.get());
  if (status == AVERROR_EOF) {
    // The end of file is also what a cancelled or broken read can look like, so both are ruled out
    // before the end is believed.
    if (input_->cancelled()) return R::Failure("cancelled");
    if (input_->cutShort()) return R::Failure(Describe(input_->format()->pb->error));
    // A null packet starts draining: the decoder gives out the frames it still holds, then reports
    // AVERROR_EOF.
    if (video_) avcodec_send_packet(video_.get(), nullptr);
    if (audio_) avcodec_send_packet(audio_.get(), nullptr);
    flushed_ = true;
    return R::Success(true);
  }
  if (status < 0) return R::Failure(Describe(status));
  // The limit is tested after each packet read, and 0 means no limit.
  if (maxBytes_ > 0 && input_->transfer().received > maxBytes_) {
    av_packet_unref(packet_.get());
    return R::Failure(fmt::format("the source sent more than the {} bytes allowed", maxBytes_));
  }
  int sent = 0;
  if (packet_->stream_index == videoIndex_)
    sent = avcodec_send_packet(video_.get(), packet_.get());
  else if (packet_->stream_index == audioIndex_)
    sent = avcodec_send_packet(audio_.get(), packet_.get());
  av_packet_unref(packet_.get());
  // A damaged packet is skipped; the decoder picks up again at the next key frame.
  (void)sent;
  return R::Success(true);
}

Result<MediaItem> FfmpegMediaStream::Read() {
  using R = Result<MediaItem>;
  while (true) {
    MediaItem item;
    auto received = Receive(item);
    if (!received) return R::Failure("Cannot decode " + location_ + ": " + received.Error());
    if (received.Value()) return R::Success(std::move(item));
    if (flushed_ && videoDone_ && audioDone_) return R::Success(EndOfMedia{});
    // Nothing is left to feed; Receive is repeated until each decoder reports its end.
    if (flushed_) continue;
    if (auto fed = Feed(); !fed) return R::Failure("Cannot read " + location_ + ": " + fed.Error());
  }
}

Result<bool> FfmpegMediaStream::Seek(double seconds) {
  using R = Result<bool>;
  // Stream -1 takes microseconds on the file's own clock, so the origin is added back: 2.0 seconds
  // with an origin of 1.4 becomes 3,400,000. The backward flag asks for a point at or before that,
  // so the next items may be earlier than the time asked for.
  const auto stamp = static_cast<std::int64_t>(std::floor((seconds + origin_) * AV_TIME_BASE));
  if (int status = av_seek_frame(input_->format(), -1, stamp, AVSEEK_FLAG_BACKWARD); status < 0)
    return R::Failure("Cannot seek in " + location_ + ": " + Describe(status));
  // Drops frames from the old position and ends draining, without which a decoder would refuse
  // packets after the end of the file. Initialising the resampler again clears its held samples.
  if (video_) avcodec_flush_buffers(video_.get());
  if (audio_) avcodec_flush_buffers(audio_.get());
  if (resampler_) swr_init(resampler_.get());
  flushed_ = false;
  // A track without a decoder counts as done, or Read would never see the end.
  videoDone_ = !video_;
  audioDone_ = !audio_;
  return R::Success(true);
}

MediaTransfer FfmpegMediaStream::transfer() const { return input_->transfer(); }

}  // namespace platform
