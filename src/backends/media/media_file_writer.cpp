/*
 * Encodes pictures and float sound into a media file with FFmpeg. Create checks the settings,
 * opens an encoder per track and writes the file header; pictures and samples then pass through a
 * converter into the encoder's format, and Encode writes the finished packets. Each track has a
 * counter for its next time stamp, and sound waits in a queue until it fills an encoder frame.
 * Finish must come last, because it encodes the queued rest, drains the encoders and writes the
 * trailer.
 */
#include "backends/media/media_file_writer.h"

#include <algorithm>

extern "C" {
#include <libavutil/opt.h>
}

namespace platform {
namespace {

AVCodecID SoundCodecFor(const std::string& extension) {
  if (extension == ".wav") return AV_CODEC_ID_PCM_S16LE;
  if (extension == ".ogg") return AV_CODEC_ID_VORBIS;
  if (extension == ".mp3") return AV_CODEC_ID_MP3;
  return AV_CODEC_ID_AAC;
}

// Null when this FFmpeg was built without the encoder; Create turns that into a failure.
const AVCodec* SoundEncoder(AVCodecID id) {
  // FFmpeg's own Vorbis encoder is experimental; libvorbis is the one to use.
  if (id == AV_CODEC_ID_VORBIS) return avcodec_find_encoder_by_name("libvorbis");
  if (id == AV_CODEC_ID_MP3) return avcodec_find_encoder_by_name("libmp3lame");
  return avcodec_find_encoder(id);
}

AVPixelFormat FormatOf(PixelLayout layout) {
  return layout == PixelLayout::Rgba ? AV_PIX_FMT_RGBA : AV_PIX_FMT_BGR24;
}

}  // namespace

Result<std::unique_ptr<MediaFileWriter>> MediaFileWriter::Create(
    const std::filesystem::path& file, const MediaFileSettings& settings) {
  using R = Result<std::unique_ptr<MediaFileWriter>>;
  QuietFfmpegLog();
  // A width or sample rate of 0 leaves that track out, and its codec stays null, which the other
  // methods test for.
  const bool video = settings.width > 0;
  const bool sound = settings.sampleRate > 0;
  if (!video && !sound) return R::Failure("neither video nor sound");
  // 4:2:0 stores one chroma sample for each 2x2 pixels, hence the even sizes.
  if (video && (settings.width % 2 || settings.height % 2 || settings.width < 16 ||
                settings.height < 16 || settings.framesPerSecond < 1))
    return R::Failure("video size or rate out of range (sizes must be even)");
  if (sound && (settings.channels < 1 || settings.channels > 2))
    return R::Failure("one or two sound channels");

  // The writer owns everything made from here on, so each early return frees it through the
  // destructor.
  std::unique_ptr<MediaFileWriter> writer(new MediaFileWriter());
  writer->settings_ = settings;
  // With a null name libavformat guesses the container from the file name.
  const char* container = settings.container.empty() ? nullptr : settings.container.c_str();
  if (avformat_alloc_output_context2(&writer->format_, nullptr, container, file.c_str()) < 0 ||
      !writer->format_)
    return R::Failure("no container for " + file.filename().string());
  // Keeps library version strings out of the file, so that they do not make the output differ
  // between FFmpeg builds.
  writer->format_->flags |= AVFMT_FLAG_BITEXACT;
  // Some containers, MP4 among them, keep the codec's headers once in the file header and not in
  // the stream. The encoder has to be told before it is opened, and its parameters are copied to
  // the track afterwards, when those headers exist.
  const bool globalHeader = writer->format_->oformat->flags & AVFMT_GLOBALHEADER;

  if (video) {
    const AVCodec* encoder = avcodec_find_encoder_by_name("libx264");
    if (!encoder) return R::Failure("this FFmpeg has no libx264 encoder");
    Track& track = writer->video_;
    track.codec.reset(avcodec_alloc_context3(encoder));
    AVCodecContext& c = *track.codec;
    c.width = settings.width;
    c.height = settings.height;
    // One tick is one picture, so a slot number serves directly as the time stamp: at 25 pictures
    // a second, slot 50 is at 2 seconds.
    c.time_base = {1, settings.framesPerSecond};
    c.framerate = {settings.framesPerSecond, 1};
    c.pix_fmt = AV_PIX_FMT_YUV420P;
    // Without an interval there is a key frame at least once a second.
    c.gop_size =
        settings.keyFrameInterval > 0 ? settings.keyFrameInterval : settings.framesPerSecond;
    c.max_b_frames = 0;
    // 0 leaves the number of threads to the encoder.
    c.thread_count = std::max(0, settings.encoderThreads);
    c.flags |= AV_CODEC_FLAG_BITEXACT | (globalHeader ? AV_CODEC_FLAG_GLOBAL_HEADER : 0);
    av_opt_set(c.priv_data, "preset", "veryfast", 0);
    // A negative value keeps the look-ahead of the preset.
    if (settings.lookAheadFrames >= 0)
      av_opt_set_int(c.priv_data, "rc-lookahead", settings.lookAheadFrames, 0);
    // A bit rate takes the place of the constant quality setting.
    if (settings.bitRate > 0)
      c.bit_rate = settings.bitRate;
    else
      av_opt_set(c.priv_data, "crf", "23", 0);
    if (int status = avcodec_open2(&c, encoder, nullptr); status < 0)
      return R::Failure("H.264 encoder: " + AvErrorText(status));
    track.stream = avformat_new_stream(writer->format_, nullptr);
    if (!track.stream || avcodec_parameters_from_context(track.stream->codecpar, &c) < 0)
      return R::Failure("no video track");
    track.stream->time_base = c.time_base;
    // The format and size must be set before av_frame_get_buffer, which works out the planes from
    // them.
    writer->picture_.reset(av_frame_alloc());
    writer->picture_->format = c.pix_fmt;
    writer->picture_->width = c.width;
    writer->picture_->height = c.height;
    if (av_frame_get_buffer(writer->picture_.get(), 0) < 0) return R::Failure("no picture buffer");
  }
  if (sound) {
    const AVCodecID id = SoundCodecFor(settings.container.empty() ? file.extension().string()
                                                                  : "." + settings.container);
    const AVCodec* encoder = SoundEncoder(id);
    if (!encoder)
      return R::Failure(std::string("this FFmpeg has no ") + avcodec_get_name(id) + " encoder");
    Track& track = writer->audio_;
    track.codec.reset(avcodec_alloc_context3(encoder));
    AVCodecContext& c = *track.codec;
    c.sample_rate = settings.sampleRate;
    av_channel_layout_default(&c.ch_layout, settings.channels);
    // The first format the encoder lists is used; the resampler below converts to it.
    c.sample_fmt = encoder->sample_fmts ? encoder->sample_fmts[0] : AV_SAMPLE_FMT_FLTP;
    c.time_base = {1, settings.sampleRate};
    // The rate of PCM follows from its sample rate and channels, so none is set.
    c.bit_rate = id == AV_CODEC_ID_PCM_S16LE ? 0 : 96'000;
    c.thread_count = 1;
    c.flags |= AV_CODEC_FLAG_BITEXACT | (globalHeader ? AV_CODEC_FLAG_GLOBAL_HEADER : 0);
    if (int status = avcodec_open2(&c, encoder, nullptr); status < 0)
      return R::Failure(std::string(encoder->name) + " encoder: " + AvErrorText(status));
    track.stream = avformat_new_stream(writer->format_, nullptr);
    if (!track.stream || avcodec_parameters_from_context(track.stream->codecpar, &c) < 0)
      return R::Failure("no sound track");
    track.stream->time_base = c.time_base;
    SwrContext* resampler = nullptr;
    // Rate and layout are the same on both sides, so only the sample format changes and as many
    // sound frames come out as go in.
    if (swr_alloc_set_opts2(&resampler, &c.ch_layout, c.sample_fmt, c.sample_rate, &c.ch_layout,
                            AV_SAMPLE_FMT_FLT, c.sample_rate, 0, nullptr) < 0 ||
        swr_init(resampler) < 0) {
      swr_free(&resampler);
      return R::Failure("cannot convert sound for the encoder");
    }
    writer->resampler_.reset(resampler);
    writer->sound_.reset(av_frame_alloc());
    writer->sound_->format = c.sample_fmt;
    writer->sound_->sample_rate = c.sample_rate;
    av_channel_layout_copy(&writer->sound_->ch_layout, &c.ch_layout);
    // PCM encoders report a frame size of 0 as they take any length; 1024 is then the size of a
    // piece.
    writer->sound_->nb_samples = c.frame_size > 0 ? c.frame_size : 1024;
    if (av_frame_get_buffer(writer->sound_.get(), 0) < 0) return R::Failure("no sound buffer");
  }

  std::error_code ec;
  // The error code is not read: a folder that could not be made shows up when the file is opened.
  std::filesystem::create_directories(file.parent_path(), ec);
  if (int status = avio_open(&writer->format_->pb, file.c_str(), AVIO_FLAG_WRITE); status < 0)
    return R::Failure(file.string() + ": " + AvErrorText(status));
  AVDictionary* options = nullptr;
  // Has the MP4 writer move its index to the front, so playback can start before the whole file is
  // there. Containers without this option leave it in the dictionary, which is freed below.
  av_dict_set(&options, "movflags", "+faststart", 0);
  const int status = avformat_write_header(writer->format_, &options);
  av_dict_free(&options);
  if (status < 0) return R::Failure("header: " + AvErrorText(status));
  return R::Success(std::move(writer));
}

// Closes the file without writing a trailer; that is left to Finish.
MediaFileWriter::~MediaFileWriter() {
  if (!format_) return;
  if (format_->pb) avio_closep(&format_->pb);
  avformat_free_context(format_);
}

// Sends one frame, or null to drain, and writes whatever packets are ready, which may be none.
// EAGAIN (more input needed) and EOF (fully drained) are both the normal way out of the loop.
Result<bool> MediaFileWriter::Encode(Track& track, AVFrame* frame) {
  using R = Result<bool>;
  int status = avcodec_send_frame(track.codec.get(), frame);
  while (status >= 0) {
    status = avcodec_receive_packet(track.codec.get(), packet_.get());
    if (status == AVERROR(EAGAIN) || status == AVERROR_EOF) return R::Success(true);
    if (status < 0) break;
    // Without a duration the last picture would fall outside the track.
    if (&track == &video_) packet_->duration = 1;
    // The muxer may choose its own time base when the header is written. Slot 3 at 1/25 becomes
    // 1536 in a base of 1/12800.
    av_packet_rescale_ts(packet_.get(), track.codec->time_base, track.stream->time_base);
    packet_->stream_index = track.stream->index;
    // Takes over the packet's data and leaves packet_ blank for the next round, holding packets
    // back as needed to order the two tracks by time.
    status = av_interleaved_write_frame(format_, packet_.get());
  }
  return R::Failure("encoding: " + AvErrorText(status));
}

Result<bool> MediaFileWriter::AddFrame(const MediaPicture& picture) {
  return AddFrameAt(picture, video_.next);
}

// Puts a picture at a given slot. Time stamps must rise, so a slot already passed is skipped and
// returns false without an error; a later slot leaves a gap.
Result<bool> MediaFileWriter::AddFrameAt(const MediaPicture& picture, std::int64_t slot) {
  using R = Result<bool>;
  if (!video_.codec) return R::Failure("the file has no video track");
  // A stride of 0 means packed rows. An RGBA picture 100 wide has rows of 400 bytes; with a stride
  // of 512 and 3 rows it needs 2 * 512 + 400 = 1424 bytes.
  const int rowBytes = std::max(picture.width, 0) * (picture.layout == PixelLayout::Rgba ? 4 : 3);
  const int stride = picture.stride > 0 ? picture.stride : rowBytes;
  // Packed rows fill the pixels exactly; padded ones need the last row whole.
  const std::size_t needed =
      picture.stride > 0
          ? static_cast<std::size_t>(std::max(picture.height - 1, 0)) * stride + rowBytes
          : static_cast<std::size_t>(std::max(picture.height, 0)) * rowBytes;
  if (picture.width < 1 || picture.height < 1 || stride < rowBytes ||
      (picture.stride > 0 ? picture.pixels.size() < needed : picture.pixels.size() != needed))
    return R::Failure("a picture of " + std::to_string(picture.pixels.size()) + " bytes for " +
                      std::to_string(picture.width) + "x" + std::to_string(picture.height) +
                      " pixels");
  if (slot < video_.next) return R::Success(false);
  // The encoder may still hold the previous picture's buffer; this gives the frame a buffer of its
  // own before it is overwritten.
  if (av_frame_make_writable(picture_.get()) < 0) return R::Failure("picture not writable");
  scaler_.reset(sws_getCachedContext(
      scaler_.release(), picture.width, picture.height, FormatOf(picture.layout), settings_.width,
      settings_.height, AV_PIX_FMT_YUV420P, SWS_BILINEAR | SWS_ACCURATE_RND | SWS_BITEXACT, nullptr,
      nullptr, nullptr));
  if (!scaler_) return R::Failure("cannot convert the pictures for the encoder");
  // Rows from the bottom are read upwards: from the last row with a negative stride.
  const std::uint8_t* planes[1] = {picture.bottomRowFirst
                                       ? picture.pixels.data() +
                                             static_cast<std::size_t>(picture.height - 1) * stride
                                       : picture.pixels.data()};
  const int strides[1] = {picture.bottomRowFirst ? -stride : stride};
  sws_scale(scaler_.get(), planes, strides, 0, picture.height, picture_->data, picture_->linesize);
  picture_->pts = slot;
  // The slot counts as used even if the encoder then fails.
  video_.next = slot + 1;
  return Encode(video_, picture_.get());
}

Result<bool> MediaFileWriter::AddSound(std::span<const float> samples) {
  return AddSoundAt(samples, soundAdded_);
}

// Places samples at a position counted in sound frames (one sample per channel). A gap before it
// becomes silence, and what overlaps sound already added is dropped.
Result<bool> MediaFileWriter::AddSoundAt(std::span<const float> samples, std::int64_t position) {
  using R = Result<bool>;
  if (!audio_.codec) return R::Failure("the file has no sound track");
  const auto channels = static_cast<std::int64_t>(settings_.channels);
  // Samples that do not fill a whole sound frame are left out: 7 stereo samples count as 3 frames.
  const std::int64_t frames = static_cast<std::int64_t>(samples.size()) / channels;
  // A gap is filled a sound frame at a time, so that a long one never needs a buffer its size.
  while (position > soundAdded_) {
    const std::int64_t piece = std::min<std::int64_t>(position - soundAdded_, sound_->nb_samples);
    soundQueue_.resize(soundQueue_.size() + static_cast<std::size_t>(piece * channels), 0.0f);
    soundAdded_ += piece;
    if (auto encoded = EncodeSoundFrames(false); !encoded) return encoded;
  }
  // With 1000 frames added, 300 frames at position 900 lose their first 100, and the total becomes
  // 1200. A block that lies wholly in the past adds nothing.
  const std::int64_t skip = std::min(frames, soundAdded_ - position);
  soundQueue_.insert(soundQueue_.end(), samples.begin() + skip * channels,
                     samples.begin() + frames * channels);
  soundAdded_ += frames - skip;
  return EncodeSoundFrames(false);
}

// Encodes full frames from the queue and keeps the rest for later, unless flush is set. With 1024
// stereo frames a piece is 2048 samples, so a queue of 5000 gives two pieces and keeps 904.
Result<bool> MediaFileWriter::EncodeSoundFrames(bool flush) {
  using R = Result<bool>;
  const std::size_t frameSamples =
      static_cast<std::size_t>(sound_->nb_samples) * settings_.channels;
  const bool variable = audio_.codec->codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE;
  std::size_t used = 0;
  while (soundQueue_.size() - used >= frameSamples || (flush && used < soundQueue_.size())) {
    const std::size_t take = std::min(frameSamples, soundQueue_.size() - used);
    if (av_frame_make_writable(sound_.get()) < 0) return R::Failure("sound frame not writable");
    // A short last frame is padded with silence unless the encoder takes frames of any size.
    std::vector<float> chunk(soundQueue_.begin() + static_cast<std::ptrdiff_t>(used),
                             soundQueue_.begin() + static_cast<std::ptrdiff_t>(used + take));
    const int frames = static_cast<int>((variable ? take : frameSamples) / settings_.channels);
    chunk.resize(static_cast<std::size_t>(frames) * settings_.channels, 0.0f);
    const auto* input = reinterpret_cast<const std::uint8_t*>(chunk.data());
    sound_->nb_samples = frames;
    swr_convert(resampler_.get(), sound_->data, frames, &input, frames);
    // The time base is one sound frame, so the running count is the time stamp.
    sound_->pts = audio_.next;
    audio_.next += frames;
    if (auto encoded = Encode(audio_, sound_.get()); !encoded) return encoded;
    // A short last frame lowered this. It is put back because av_frame_make_writable sizes a new
    // buffer by it, and the next call derives its piece size from it.
    sound_->nb_samples = static_cast<int>(frameSamples / settings_.channels);
    used += take;
  }
  // Erased once after the loop, so the remaining samples are moved only one time.
  soundQueue_.erase(soundQueue_.begin(), soundQueue_.begin() + static_cast<std::ptrdiff_t>(used));
  return R::Success(true);
}

// Only the first call does the work. Queued sound goes in before its encoder is drained, since a
// drained encoder takes no more frames, and the trailer follows the last packet of both tracks.
Result<bool> MediaFileWriter::Finish() {
  using R = Result<bool>;
  if (finished_) return R::Success(true);
  finished_ = true;
  if (audio_.codec) {
    if (auto rest = EncodeSoundFrames(true); !rest) return rest;
    if (auto flushed = Encode(audio_, nullptr); !flushed) return flushed;
  }
  if (video_.codec)
    if (auto flushed = Encode(video_, nullptr); !flushed) return flushed;
  if (int status = av_write_trailer(format_); status < 0)
    return R::Failure("trailer: " + AvErrorText(status));
  return R::Success(true);
}

}  // namespace platform
