/*
 * Turns RGBA pictures and interleaved float sound into one MP4 file with H.264 video and, if asked
 * for, AAC audio, using FFmpeg. Open checks the settings, opens the encoders and writes the
 * header; AddFrame and AddSamples then feed the two streams, and Finish flushes them and writes
 * the trailer. Pictures go straight to the video encoder, while sound passes through a FIFO that
 * cuts it into the fixed frame size the audio encoder takes. Both paths end in State::Encode,
 * which hands packets to the muxer. State owns the FFmpeg objects and the counters that keep both
 * timelines moving forward.
 */
#include "backends/capture/mp4_encoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <vector>

namespace platform {
namespace {

using Done = Result<bool>;

// The array is zeroed and av_strerror terminates what it writes, so the conversion to a string is
// well defined for an unknown code too.
std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

Done Failed(const std::string& what, int code) {
  return Done::Failure(what + ": " + AvError(code));
}

// The free function takes the address of a pointer and nulls it; here that is the local copy,
// which is enough because unique_ptr forgets its own.
struct CodecDeleter {
  void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameDeleter {
  void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketDeleter {
  void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct FifoDeleter {
  void operator()(AVAudioFifo* f) const { av_audio_fifo_free(f); }
};
struct ScaleDeleter {
  void operator()(SwsContext* s) const { sws_freeContext(s); }
};
using Codec = std::unique_ptr<AVCodecContext, CodecDeleter>;
using Frame = std::unique_ptr<AVFrame, FrameDeleter>;

}  // namespace

// Working state of one recording. The format context is a raw pointer released in the destructor,
// and it owns both streams, so the stream pointers are borrowed. The audio codec, its stream and
// the FIFO stay null in a recording without sound.
struct Mp4Encoder::State {
  Mp4RecorderSettings settings;
  AVFormatContext* format = nullptr;
  bool headerWritten = false;
  Codec video;
  Codec audio;
  AVStream* videoStream = nullptr;
  AVStream* audioStream = nullptr;
  std::unique_ptr<SwsContext, ScaleDeleter> scale;
  // One picture, one sound frame and one packet are reused for the whole recording instead of
  // being allocated per call.
  Frame picture = Frame(av_frame_alloc());
  Frame sound = Frame(av_frame_alloc());
  std::unique_ptr<AVPacket, PacketDeleter> packet{av_packet_alloc()};
  std::unique_ptr<AVAudioFifo, FifoDeleter> fifo;
  // Slot of the last accepted picture; -1 lets slot 0 through.
  std::int64_t lastFrame = -1;
  std::int64_t soundWritten = 0;  // samples per channel handed to the fifo, silence included
  std::int64_t soundEncoded = 0;  // samples per channel encoded

  ~State() {
    // Runs after a failed Open as well as after Finish. Finish has already closed the file and
    // avio_closep left a null pointer, so closing again does nothing.
    if (format) {
      if (!(format->oformat->flags & AVFMT_NOFILE)) avio_closep(&format->pb);
      avformat_free_context(format);
    }
  }

  // Sends a frame (null: flush) and writes every packet the encoder has ready.
  Done Encode(AVCodecContext* codec, AVStream* stream, AVFrame* frame) {
    // One frame may yield no packet or several, so the loop below empties the encoder after each
    // send; that also leaves it ready to accept the next frame.
    if (int status = avcodec_send_frame(codec, frame); status < 0)
      return Failed("encoding", status);
    for (;;) {
      int status = avcodec_receive_packet(codec, packet.get());
      // EAGAIN means the encoder wants more input, EOF that a flush is complete; both are the
      // normal end of the loop.
      if (status == AVERROR(EAGAIN) || status == AVERROR_EOF) return Done::Success(true);
      if (status < 0) return Failed("encoding", status);
      // A picture lasts one frame; without it the last one would have no length at all.
      if (codec == video.get() && packet->duration == 0) packet->duration = 1;
      // The muxer may choose its own stream time base when the header is written, so time stamps
      // are converted here. From 1/30 to 1/15360, for example, a time stamp of 3 becomes 1536.
      av_packet_rescale_ts(packet.get(), codec->time_base, stream->time_base);
      packet->stream_index = stream->index;
      // Takes over the packet's data and leaves the packet blank for the next round; it may hold
      // packets back to order sound and pictures by time.
      status = av_interleaved_write_frame(format, packet.get());
      if (status < 0) return Failed("writing", status);
    }
  }

  // Encodes whole AAC frames from the fifo; with `all`, also the rest padded with silence.
  Done DrainSound(bool all) {
    const int frameSize = audio->frame_size;
    // With a frame size of 1024 and 2500 samples waiting, two frames are encoded and 452 samples
    // stay for later; with `all`, a third frame carries those 452 followed by 572 samples of
    // silence.
    while (av_audio_fifo_size(fifo.get()) >= frameSize ||
           (all && av_audio_fifo_size(fifo.get()) > 0)) {
      // The encoder may still hold the previous buffer, so the frame drops its reference and gets
      // a new one rather than overwriting it.
      av_frame_unref(sound.get());
      sound->nb_samples = frameSize;
      sound->format = audio->sample_fmt;
      sound->sample_rate = audio->sample_rate;
      av_channel_layout_copy(&sound->ch_layout, &audio->ch_layout);
      if (int status = av_frame_get_buffer(sound.get(), 0); status < 0)
        return Failed("sound buffer", status);
      // Silence goes in first because the FIFO read may fill just the front of the last frame.
      av_samples_set_silence(sound->data, 0, frameSize, audio->ch_layout.nb_channels,
                             audio->sample_fmt);
      av_audio_fifo_read(fifo.get(), reinterpret_cast<void**>(sound->data), frameSize);
      // Time stamps count samples per channel, matching the audio time base of one over the sample
      // rate.
      sound->pts = soundEncoded;
      soundEncoded += frameSize;
      if (auto done = Encode(audio.get(), audioStream, sound.get()); !done) return done;
    }
    return Done::Success(true);
  }
};

Mp4Encoder::Mp4Encoder(std::unique_ptr<State> state) : state_(std::move(state)) {}
Mp4Encoder::~Mp4Encoder() = default;

bool Mp4Encoder::hasSound() const { return state_->audio != nullptr; }

// On failure the partly built State is destroyed on return and releases what was opened so far.
// The output file is opened after both encoders, so bad settings or a missing encoder do not
// create or truncate it.
Result<std::unique_ptr<Mp4Encoder>> Mp4Encoder::Open(const Mp4RecorderSettings& settings,
                                                     const std::filesystem::path& file) {
  using R = Result<std::unique_ptr<Mp4Encoder>>;
  const bool withSound = settings.sampleRate > 0 && settings.channelCount > 0;
  // YUV 4:2:0 stores one colour sample for each 2x2 block of pixels, hence the even sizes.
  if (settings.width <= 0 || settings.height <= 0 || settings.width % 2 || settings.height % 2)
    return R::Failure("the frame size must be positive and even, not " +
                      std::to_string(settings.width) + "x" + std::to_string(settings.height));
  if (settings.frameRate <= 0) return R::Failure("the frame rate must be positive");
  if (!withSound && (settings.sampleRate != 0 || settings.channelCount != 0))
    return R::Failure("sample rate and channel count are both positive, or both 0 for no sound");
  if (withSound && settings.channelCount > 2) return R::Failure("sound has one or two channels");

  auto state = std::make_unique<State>();
  state->settings = settings;
  auto fail = [&](const std::string& what, int code) {
    return R::Failure(what + ": " + AvError(code));
  };

  if (int status = avformat_alloc_output_context2(&state->format, nullptr, "mp4", file.c_str());
      status < 0)
    return fail("cannot make an MP4 file", status);

  const AVCodec* h264 = avcodec_find_encoder_by_name("libx264");
  if (!h264) return R::Failure("this FFmpeg has no libx264 encoder");
  state->video = Codec(avcodec_alloc_context3(h264));
  AVCodecContext* video = state->video.get();
  video->width = settings.width;
  video->height = settings.height;
  video->pix_fmt = AV_PIX_FMT_YUV420P;
  // One tick is one frame slot, which lets AddFrame use the slot index directly as the time stamp.
  video->time_base = AVRational{1, settings.frameRate};
  video->framerate = AVRational{settings.frameRate, 1};
  video->bit_rate = settings.bitRate;
  // Key frame distance in frames: 2 seconds at 30 frames per second give 60. The lower bound of 1
  // turns an interval of 0 into key frames throughout.
  video->gop_size = std::max(1, settings.keyFrameInterval * settings.frameRate);
  video->max_b_frames = 0;
  // MP4 keeps the codec's parameter sets in the file header, not in the packets. The flag has to
  // be set before the encoder is opened.
  if (state->format->oformat->flags & AVFMT_GLOBALHEADER)
    video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  av_opt_set(video->priv_data, "preset", "veryfast", 0);
  if (int status = avcodec_open2(video, h264, nullptr); status < 0)
    return fail("cannot open the H.264 encoder", status);
  state->videoStream = avformat_new_stream(state->format, nullptr);
  state->videoStream->time_base = video->time_base;
  // Copied after opening, because the encoder produces its header data while it opens.
  avcodec_parameters_from_context(state->videoStream->codecpar, video);

  if (withSound) {
    const AVCodec* aac = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (!aac) return R::Failure("this FFmpeg has no AAC encoder");
    state->audio = Codec(avcodec_alloc_context3(aac));
    AVCodecContext* audio = state->audio.get();
    // Planar floats: one array per channel, which is why AddSamples separates the interleaved
    // input.
    audio->sample_fmt = AV_SAMPLE_FMT_FLTP;
    audio->sample_rate = settings.sampleRate;
    av_channel_layout_default(&audio->ch_layout, settings.channelCount);
    audio->bit_rate = 64'000 * settings.channelCount;
    audio->time_base = AVRational{1, settings.sampleRate};
    if (state->format->oformat->flags & AVFMT_GLOBALHEADER)
      audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (int status = avcodec_open2(audio, aac, nullptr); status < 0)
      return fail("cannot open the AAC encoder", status);
    state->audioStream = avformat_new_stream(state->format, nullptr);
    state->audioStream->time_base = audio->time_base;
    avcodec_parameters_from_context(state->audioStream->codecpar, audio);
    // The frame size is known once the encoder is open. Four frames are a starting capacity; the
    // FIFO grows when a write needs more.
    state->fifo.reset(
        av_audio_fifo_alloc(AV_SAMPLE_FMT_FLTP, settings.channelCount, audio->frame_size * 4));
  }

  if (int status = avio_open(&state->format->pb, file.c_str(), AVIO_FLAG_WRITE); status < 0)
    return fail("cannot write " + file.string(), status);
  if (int status = avformat_write_header(state->format, nullptr); status < 0)
    return fail("cannot start the MP4 file", status);
  state->headerWritten = true;

  state->picture->format = AV_PIX_FMT_YUV420P;
  state->picture->width = settings.width;
  state->picture->height = settings.height;
  if (int status = av_frame_get_buffer(state->picture.get(), 0); status < 0)
    return fail("picture buffer", status);
  return R::Success(std::unique_ptr<Mp4Encoder>(new Mp4Encoder(std::move(state))));
}

// Success(false) means the picture was dropped because its slot is not after the last one;
// Success(true) means it was encoded. Skipped slots are fine: after slot 4, slot 7 simply leaves
// the earlier picture showing longer.
Result<bool> Mp4Encoder::AddFrame(const Mp4Recorder::Frame& frame, std::int64_t frameIndex) {
  State& s = *state_;
  // Negative sizes are clamped to 0 and so rejected with the empty ones, before a size could wrap
  // to a huge unsigned number.
  const std::size_t expected =
      static_cast<std::size_t>(std::max(frame.width, 0)) * std::max(frame.height, 0) * 4;
  if (expected == 0 || frame.rgba.size() != expected)
    return Done::Failure("a frame of " + std::to_string(frame.rgba.size()) + " bytes for " +
                         std::to_string(frame.width) + "x" + std::to_string(frame.height) +
                         " RGBA pixels");
  if (frameIndex <= s.lastFrame) return Done::Success(false);
  // The encoder may still refer to the last picture's buffer; this gives the frame a buffer of its
  // own before it is overwritten.
  if (int status = av_frame_make_writable(s.picture.get()); status < 0)
    return Failed("picture buffer", status);
  // The old context is released into the call, which reuses it if the sizes match and otherwise
  // frees it and makes a new one. Incoming frames may therefore change size during a recording.
  s.scale.reset(sws_getCachedContext(s.scale.release(), frame.width, frame.height, AV_PIX_FMT_RGBA,
                                     s.settings.width, s.settings.height, AV_PIX_FMT_YUV420P,
                                     SWS_BILINEAR, nullptr, nullptr, nullptr));
  if (!s.scale) return Done::Failure("cannot convert RGBA frames to YUV");
  // Rows from the bottom are read upwards: start at the last row with a negative stride.
  const int stride = frame.width * 4;
  // For a bottom-first picture 2 pixels wide and 3 high the stride is 8, so reading starts at byte
  // 16 and goes on to 8 and 0.
  const std::uint8_t* source[] = {
      frame.bottomRowFirst ? frame.rgba.data() + static_cast<std::size_t>(frame.height - 1) * stride
                           : frame.rgba.data()};
  const int sourceStride[] = {frame.bottomRowFirst ? -stride : stride};
  sws_scale(s.scale.get(), source, sourceStride, 0, frame.height, s.picture->data,
            s.picture->linesize);
  s.picture->pts = frameIndex;
  s.lastFrame = frameIndex;
  if (auto done = s.Encode(s.video.get(), s.videoStream, s.picture.get()); !done) return done;
  return Done::Success(true);
}

// Keeps the sound track continuous: the FIFO receives samples without holes or repeats, so
// soundWritten is also the position at which the next sample belongs. Success(false) means the
// recording has no sound.
Result<bool> Mp4Encoder::AddSamples(std::span<const float> interleaved, std::int64_t position) {
  State& s = *state_;
  if (!s.audio) return Done::Success(false);
  const int channels = s.settings.channelCount;
  // Samples per channel; an incomplete group at the end is left out.
  std::int64_t frames = static_cast<std::int64_t>(interleaved.size()) / channels;
  std::int64_t skip = 0;
  // With 1200 samples written, a block of 480 at position 1000 loses its first 200 and adds 280. A
  // block wholly in the past is skipped entirely.
  if (position < s.soundWritten) skip = std::min(frames, s.soundWritten - position);
  if (position > s.soundWritten) {
    // In pieces, so that a long gap never needs a buffer of its size.
    std::vector<float> silence(static_cast<std::size_t>(s.audio->frame_size));
    // The channels can share one silent buffer because the FIFO just reads from it.
    std::vector<void*> planes(static_cast<std::size_t>(channels), silence.data());
    // A gap of 3000 samples with a frame size of 1024 is written as 1024, 1024 and 952, and
    // draining after each piece keeps the FIFO short.
    while (position > s.soundWritten) {
      const int piece =
          static_cast<int>(std::min<std::int64_t>(position - s.soundWritten, s.audio->frame_size));
      av_audio_fifo_write(s.fifo.get(), planes.data(), piece);
      s.soundWritten += piece;
      if (auto done = s.DrainSound(false); !done) return done;
    }
  }
  const std::int64_t count = frames - skip;
  if (count > 0) {
    std::vector<std::vector<float>> planar(static_cast<std::size_t>(channels),
                                           std::vector<float>(static_cast<std::size_t>(count)));
    for (std::int64_t i = 0; i < count; ++i)
      for (int c = 0; c < channels; ++c)
        planar[static_cast<std::size_t>(c)][static_cast<std::size_t>(i)] =
            interleaved[static_cast<std::size_t>((skip + i) * channels + c)];
    std::vector<void*> planes;
    for (auto& plane : planar) planes.push_back(plane.data());
    av_audio_fifo_write(s.fifo.get(), planes.data(), static_cast<int>(count));
    s.soundWritten += count;
  }
  return s.DrainSound(false);
}

// Has to be the last call, since a flushed encoder takes no more frames. The remaining sound is
// padded and encoded before the audio flush, and both encoders are flushed before the trailer,
// which holds the index players need to read the file.
Result<bool> Mp4Encoder::Finish() {
  State& s = *state_;
  if (s.audio) {
    if (auto done = s.DrainSound(true); !done) return done;
    if (auto done = s.Encode(s.audio.get(), s.audioStream, nullptr); !done) return done;
  }
  if (auto done = s.Encode(s.video.get(), s.videoStream, nullptr); !done) return done;
  if (int status = av_write_trailer(s.format); status < 0)
    return Failed("finishing the MP4 file", status);
  // The status is checked because buffered data may reach the disk, and fail to, as late as this.
  if (int status = avio_closep(&s.format->pb); status < 0)
    return Failed("closing the MP4 file", status);
  return Done::Success(true);
}

}  // namespace platform
