/*
 * Plays a video by polling a VideoDecodeWorker from Advance. Prepare creates the worker, and later
 * Advance calls wait for the stream's description and first picture before marking the player
 * prepared. From then on each call copies decoded sound into an AudioClip, moves the clock time_,
 * shows the newest picture due and checks for the end. Close destroys the worker and clears the
 * playing state, so playing after Stop prepares afresh. Events can lead handlers to close the
 * player, so state is checked again after they are raised.
 */
#include "engine/video/video_player.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/video/video_decode_worker.h"
#include "engine/video/video_system.h"
#include "platform/log.h"

namespace engine {
namespace {

// Frame times and the clock are both sums of binary fractions; a hair of slack keeps a frame
// stamped exactly at t from missing t by a rounding step.
constexpr double kTimeSlack = 1e-9;

}  // namespace

VideoPlayer::VideoPlayer() : Component(false) {}

VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::OnEnable() {
  engine().system<VideoSystem>().Add(*this);
  if (playOnAwake) Play();
}

// Stop rewinds as well as closing, so a player enabled again starts from the beginning.
void VideoPlayer::OnDisable() {
  Stop();
  engine().system<VideoSystem>().Remove(*this);
}

void VideoPlayer::OnDestroy() { Close(); }

std::string VideoPlayer::SourceName() const {
  if (source == VideoSource::VideoClip) return clip ? clip->name : std::string("no clip");
  return url;
}

void VideoPlayer::Prepare() {
  // An existing worker means preparation is under way or done, so repeated calls are harmless.
  if (worker_) return;
  const platform::VideoDecoder* decoder = engine().services().videoDecoder;
  if (!decoder) return RaiseError("there is no video decoder on this platform");
  platform::MediaInput input;
  if (source == VideoSource::VideoClip) {
    if (!clip) return RaiseError("no clip to play");
    input.location = clip->originalPath.empty() ? clip->name : clip->originalPath.string();
    input.bytes = clip->bytes;
  } else {
    if (url.empty()) return RaiseError("no URL to play");
    input.location = url;
  }
  platform::MediaOpenOptions options;
  // Decided once per worker: sound is decoded only when it is routed at this moment. Later changes
  // to the track settings do not reach a worker that already exists.
  options.audio = audioOutputMode == VideoAudioOutputMode::AudioSource &&
                  controlledAudioTrackCount_ > 0 && trackEnabled_;
  options.stallTimeout =
      std::chrono::milliseconds(static_cast<long long>(stallTimeoutSeconds * 1000));
  worker_ =
      std::make_unique<VideoDecodeWorker>(*decoder, VideoDecodeWorker::Settings{input, options});
  // A position set before preparation is kept: SetTime(12) followed by Play starts at 12 seconds.
  if (time_ > 0.0) worker_->Seek(time_);
}

void VideoPlayer::Play() {
  if (!isActiveAndEnabled()) {
    platform::Log::Warning("Can not play a disabled video player on '" + name() + "'");
    return;
  }
  // Only records the wish to play; TakePreparation calls Play again once the first picture is
  // there.
  if (!prepared_) {
    playWhenPrepared_ = true;
    Prepare();
    return;
  }
  if (playing_) return;
  playing_ = true;
  paused_ = false;
  StartSound();
}

void VideoPlayer::Pause() {
  // Withdraws a pending Play but still prepares, so the first picture gets shown without the clock
  // running.
  if (!prepared_) {
    playWhenPrepared_ = false;
    paused_ = true;
    Prepare();
    return;
  }
  playing_ = false;
  paused_ = true;
  if (AudioSource* sound = RoutedSource()) sound->Pause();
}

void VideoPlayer::Stop() {
  Close();
  time_ = 0.0;
  frameTime_ = 0.0;
  frameIndex_ = -1;
  if (AudioSource* sound = RoutedSource()) sound->Stop();
}

// Destroying the worker joins its threads. The clock, the length and the player's own texture are
// kept; Stop resets the clock separately.
void VideoPlayer::Close() {
  worker_.reset();
  soundDecodedUntil_ = 0.0;
  sound_.reset();
  prepared_ = false;
  playing_ = false;
  paused_ = false;
  playWhenPrepared_ = false;
}

void VideoPlayer::SetTime(double seconds) {
  // With a length of 10, a request for 12 gives 10 and -1 gives 0. A length of 0 counts as
  // unknown, and then only the lower bound applies.
  time_ = std::max(0.0, length_ > 0.0 ? std::min(seconds, length_) : seconds);
  soundDecodedUntil_ = 0.0;
  if (worker_) worker_->Seek(time_);
  // Moves the source only while it still holds this video's sound, not some other clip assigned to
  // it since.
  if (AudioSource* sound = RoutedSource(); sound && sound->clip && sound->clip == sound_)
    sound->SetTime(static_cast<float>(std::min<double>(time_, sound_->length())));
}

double VideoPlayer::length() const { return length_; }
long long VideoPlayer::frameCount() const { return frameCount_; }
float VideoPlayer::frameRate() const { return frameRate_; }
int VideoPlayer::width() const { return width_; }
int VideoPlayer::height() const { return height_; }

std::shared_ptr<RenderTexture> VideoPlayer::texture() const {
  if (renderMode == VideoRenderMode::RenderTexture && targetTexture) return targetTexture;
  return ownTexture_;
}

void VideoPlayer::SetControlledAudioTrackCount(int count) {
  controlledAudioTrackCount_ = std::clamp(count, 0, 1);
  if (count > 1)
    platform::Log::Warning("VideoPlayer on '" + name() + "': only the first sound track is played");
}

void VideoPlayer::EnableAudioTrack(int track, bool enabled) {
  if (track == 0) trackEnabled_ = enabled;
}

bool VideoPlayer::IsAudioTrackEnabled(int track) const { return track == 0 && trackEnabled_; }

void VideoPlayer::SetTargetAudioSource(int track, AudioSource* target) {
  if (track == 0) trackSource_.Reset(target);
}

AudioSource* VideoPlayer::GetTargetAudioSource(int track) const {
  return track == 0 ? trackSource_.get() : nullptr;
}

// Returns null when sound is not routed, so callers can use the result as their single check.
AudioSource* VideoPlayer::RoutedSource() const {
  if (audioOutputMode != VideoAudioOutputMode::AudioSource || controlledAudioTrackCount_ < 1 ||
      !trackEnabled_)
    return nullptr;
  return trackSource_.get();
}

void VideoPlayer::StartSound() {
  AudioSource* sound = RoutedSource();
  if (!sound || !sound_) return;
  if (sound->clip != sound_) sound->clip = sound_;
  sound->loop = isLooping;
  // A source already playing is left at its position; otherwise it is started and placed at the
  // video clock, capped at the clip's length.
  if (sound->isPlaying()) return;
  sound->Play();
  sound->SetTime(static_cast<float>(std::min<double>(time_, sound_->length())));
}

void VideoPlayer::RaiseError(const std::string& message) {
  platform::Log::Error("VideoPlayer on '" + name() + "' (" + SourceName() + "): " + message);
  // Closing comes before the event, so a handler finds the player idle and may prepare it again.
  Close();
  if (AudioSource* sound = RoutedSource()) sound->Stop();
  errorReceived.Raise(this, message);
}

void VideoPlayer::TakePreparation() {
  if (std::string error = worker_->error(); !error.empty()) return RaiseError(error);
  const auto info = worker_->info();
  if (!info) return;
  // Waits for a first picture so there is something to show on completion; a stream that ended
  // without one passes, or the wait would never finish.
  if (info->hasVideo && !worker_->NextTime() && !worker_->ended()) return;
  if (!info->hasVideo) return RaiseError("the file has no video track");

  prepared_ = true;
  length_ = info->duration;
  frameCount_ = info->frameCount;
  frameRate_ = static_cast<float>(info->frameRate);
  width_ = info->width;
  height_ = info->height;
  // The player's own texture is reused when the size matches and is not made when a target texture
  // receives the video.
  if (!(renderMode == VideoRenderMode::RenderTexture && targetTexture) &&
      (!ownTexture_ || ownTexture_->width() != width_ || ownTexture_->height() != height_)) {
    ownTexture_ = std::make_shared<RenderTexture>(width_, height_, 0);
    ownTexture_->name = SourceName();
  }
  if (renderMode == VideoRenderMode::MaterialOverride) {
    std::shared_ptr<Material> material =
        targetMaterialRenderer ? targetMaterialRenderer->material() : nullptr;
    if (material)
      material->SetTexture(targetMaterialProperty, ownTexture_);
    else
      platform::Log::Warning("VideoPlayer on '" + name() +
                             "': no renderer material to show the video on");
  }
  if (RoutedSource() && info->hasAudio && info->sampleRate > 0) {
    // Rounded up so a fractional tail still fits: 10.5 seconds at 48000 Hz gives 504000 frames.
    const auto frames = static_cast<int>(std::ceil(std::max(length_, 0.0) * info->sampleRate));
    sound_ = AudioClip::Create(SourceName(), frames, info->channels, info->sampleRate);
    if (sound_) sound_->loadState = AudioDataLoadState::Loading;
    RoutedSource()->clip = sound_;
  }
  // Shown before the event, so handlers already find the first picture in the texture. A handler
  // may also close the player, hence the second look at prepared_ below.
  ShowDuePictures();
  prepareCompleted.Raise(this);
  if (prepared_ && playWhenPrepared_) {
    playWhenPrepared_ = false;
    Play();
  }
}

void VideoPlayer::FillSound() {
  // Taken even when there is no clip to fill, so blocks do not pile up in the worker.
  std::vector<platform::AudioBlock> blocks = worker_->TakeAudio();
  if (!sound_) return;
  const int channels = sound_->channels();
  for (const platform::AudioBlock& block : blocks) {
    long long offset = std::llround(block.time * sound_->frequency());
    std::span<const float> samples(block.samples);
    // Sound from before time zero is cut off: at 48000 Hz in stereo, a block at -0.01 seconds has
    // offset -480, loses 960 samples and is written from 0.
    if (offset < 0) {
      samples = samples.subspan(
          std::min<std::size_t>(samples.size(), static_cast<std::size_t>(-offset) * channels));
      offset = 0;
    }
    // Keeps the write inside the clip: with 48000 frames and an offset of 47500, room is 500
    // frames, or 1000 stereo samples.
    const long long room = std::max(0LL, sound_->samples() - offset);
    samples = samples.first(
        std::min<std::size_t>(samples.size(), static_cast<std::size_t>(room) * channels));
    if (!samples.empty()) sound_->SetData(samples, static_cast<int>(offset));
    soundDecodedUntil_ =
        static_cast<double>(offset + static_cast<long long>(samples.size() / channels)) /
        sound_->frequency();
  }
  if (worker_->ended()) sound_->loadState = AudioDataLoadState::Loaded;
}

void VideoPlayer::ShowDuePictures() {
  std::optional<VideoPicture> due;
  // When several pictures are due, only the newest is shown and the skipped ones go back to the
  // worker.
  for (auto next = worker_->NextTime(); next && *next <= time_ + kTimeSlack;
       next = worker_->NextTime()) {
    if (due) worker_->Recycle(std::move(*due));
    due = worker_->TakeNext();
  }
  if (!due) return;
  frameTime_ = due->time;
  // A picture at 2.0 seconds and 25 frames per second has index 50. Without a known rate the index
  // counts shown pictures instead.
  frameIndex_ = frameRate_ > 0.0f ? std::llround(due->time * frameRate_) : frameIndex_ + 1;
  // The texture keeps the picture until it is drawn and hands back the one before.
  if (const std::shared_ptr<RenderTexture> output = texture())
    due->planes = output->ShowPicture(std::move(due->planes));
  worker_->Recycle(std::move(*due));
}

void VideoPlayer::ReachEnd() {
  // Without a known length, the end is one frame after the last picture: 9.96 seconds at 25 frames
  // per second gives 10.0.
  const double end =
      length_ > 0.0 ? length_ : frameTime_ + (frameRate_ > 0.0f ? 1.0 / frameRate_ : 0.0);
  if (isLooping) {
    // Carries the overshoot into the next round, so a clock at 10.02 with an end of 10 continues
    // at 0.02.
    time_ = end > 0.0 ? std::fmod(time_ - end, end) : 0.0;
    soundDecodedUntil_ = 0.0;
    worker_->Seek(0.0);
    if (AudioSource* sound = RoutedSource(); sound && sound->clip == sound_ && sound_)
      sound->SetTime(static_cast<float>(time_));
  } else {
    time_ = end;
    playing_ = false;
    if (AudioSource* sound = RoutedSource()) sound->Stop();
  }
  loopPointReached.Raise(this);
}

void VideoPlayer::Advance(double seconds) {
  if (!worker_) return;
  if (!prepared_) {
    TakePreparation();
    // A failed preparation or a handler of its events may have closed the player, leaving no
    // worker to use below.
    if (!prepared_ || !worker_) return;
  }
  if (std::string error = worker_->error(); !error.empty()) return RaiseError(error);
  FillSound();
  if (playing_) {
    double next = time_ + seconds;
    // Without skipping, the clock goes no further than the next frame to show, and waits there
    // while the decoder still owes it.
    if (!skipOnDrop && frameRate_ > 0.0f && !worker_->ended())
      next = std::max(time_,
                      std::min(next, worker_->NextTime().value_or(frameTime_ + 1.0 / frameRate_)));
    time_ = next;
  }
  ShowDuePictures();
  // Computed after showing pictures, because that updates frameTime_ and the worker only counts as
  // ended once its last picture is taken.
  const double end =
      length_ > 0.0 ? length_ : frameTime_ + (frameRate_ > 0.0f ? 1.0 / frameRate_ : 0.0);
  if (playing_ && worker_->ended() && time_ + kTimeSlack >= end) ReachEnd();
}

}  // namespace engine
