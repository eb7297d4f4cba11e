#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "backends/media/ffmpeg_video_decoder.h"
#include "engine/engine.h"
#include "engine/video/video_player.h"
#include "platform/capture_log_sink.h"
#include "support/sample_clips.h"

namespace video_test {

using testing_support::SampleClips;

// An engine on the virtual clock with the FFmpeg decoder, and a player (with an audio source on
// the same object) that is configured before its object is switched on.
class VideoPlayerFixture : public ::testing::Test {
 protected:
  static constexpr double kTick = 1.0 / 64.0;  // exact in binary, like the frame times

  VideoPlayerFixture() : log_(std::make_shared<platform::CaptureLogSink>()), scope_(log_) {
    object_ = &engine_.CreateGameObject("screen");
    object_->SetActive(false);
    sound_ = object_->AddComponent<engine::AudioSource>();
    sound_->playOnAwake = false;
    player_ = object_->AddComponent<engine::VideoPlayer>();
    player_->playOnAwake = false;
    player_->SetTargetAudioSource(0, sound_);
    player_->prepareCompleted.Add([this](engine::VideoPlayer*) { ++prepared_; });
    player_->loopPointReached.Add([this](engine::VideoPlayer*) { ++loopPoints_; });
    player_->errorReceived.Add([this](engine::VideoPlayer*, const std::string& message) {
      ++errors_;
      lastError_ = message;
    });
  }

  static platform::Services Services() {
    static platform::FfmpegVideoDecoder decoder;
    platform::Services services;
    services.videoDecoder = &decoder;
    return services;
  }

  void UseClip(const std::filesystem::path& file) {
    auto clip = std::make_shared<engine::VideoClip>();
    clip->name = file.filename().string();
    clip->originalPath = file;
    player_->source = engine::VideoSource::VideoClip;
    player_->clip = clip;
  }

  void SwitchOn() { object_->SetActive(true); }

  // Lets the workers catch up: frames of no duration until `done` holds (five seconds at most).
  bool Settle(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      engine_.Tick(0.0);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  // The frame due at the player's time: the last one stamped at or before it.
  long long DueFrame() const {
    return std::min<long long>(
        SampleClips::kFrameCount - 1,
        static_cast<long long>(std::floor(player_->time() * SampleClips::kFramesPerSecond)));
  }

  // The due frame is shown, a player past its end has looped or stopped, and a routed sound
  // track is decoded beyond the next frame's stretch.
  bool SettleOnDueFrame() {
    return Settle([this] {
      const bool pastTheEnd = player_->isPlaying() && player_->time() >= player_->length();
      const bool soundBehind = sound_->clip &&
                               sound_->clip->loadState == engine::AudioDataLoadState::Loading &&
                               player_->soundDecodedUntil() <
                                   std::min(player_->time() + kTick, player_->length() - 0.05);
      return player_->frame() == DueFrame() && !pastTheEnd && !soundBehind;
    });
  }

  // Frames of kTick, each after the workers have caught up.
  void PlayFor(double seconds) {
    ASSERT_TRUE(SettleOnDueFrame());
    for (int i = 0; i < std::lround(seconds / kTick); ++i) {
      engine_.Tick(kTick);
      ASSERT_TRUE(SettleOnDueFrame()) << "frame " << player_->frame() << " at " << player_->time();
    }
  }

  // The number of the picture the texture shows (drawn into it when it is next used).
  int ShownNumber() const {
    const auto texture = player_->texture();
    const platform::YuvPlanes* picture = texture ? texture->picture() : nullptr;
    return picture ? testing_support::ReadFrameNumber(*picture) : -1;
  }

  std::shared_ptr<platform::CaptureLogSink> log_;
  platform::ScopedLogSink scope_;
  engine::Engine engine_{Services()};
  engine::GameObject* object_;
  engine::AudioSource* sound_;
  engine::VideoPlayer* player_;
  int prepared_ = 0;
  int loopPoints_ = 0;
  int errors_ = 0;
  std::string lastError_;
};

}  // namespace video_test
