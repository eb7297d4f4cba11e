#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "backends/media/ffmpeg_video_decoder.h"
#include "engine/engine.h"
#include "engine/video/video_player.h"
#include "platform/capture_log_sink.h"
#include "support/fake_web_service.h"
#include "support/sample_clips.h"
#include "support/temporary_folder.h"
#include "tracking/image_targets/image_target_controller.h"
#include "tracking/listeners/base_event_listener.h"

namespace media_test {

using testing_support::SampleClips;

// An engine on the virtual clock with the FFmpeg decoder and scripted web transfers, and a
// target: `target` (listener and image-target component named "page1", never loaded) holding
// `content`, under which the media of a test go.
class MediaFixture : public ::testing::Test {
 protected:
  static constexpr double kTick = 1.0 / 64.0;

  MediaFixture() {
    target = &engine.CreateGameObject("page1");
    imageTarget = target->AddComponent<ImageTargetController>();
    imageTarget->TargetName = "page1";
    imageTarget->SetEnabled(false);
    listener = target->AddComponent<BaseEventListener>();
    content = &engine.CreateGameObject("content");
    content->transform().SetParent(&target->transform(), false);
  }

  // A new object under `content`, inactive until SwitchOn so that its fields are set first.
  engine::GameObject& MakeObject(const std::string& name, engine::GameObject* parent = nullptr) {
    engine::GameObject& object = engine.CreateGameObject(name);
    object.transform().SetParent(&(parent ? *parent : *content).transform(), false);
    object.SetActive(false);
    return object;
  }

  // Frames of no duration until `done` holds, letting the decoding threads catch up.
  bool Settle(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      engine.Tick(0.0);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  void Run(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kTick + 0.5); ++i) engine.Tick(kTick);
  }

  bool Logged(const std::string& text) const { return log->Contains(text); }

  static std::shared_ptr<engine::VideoClip> SampleClip() {
    auto clip = std::make_shared<engine::VideoClip>();
    clip->name = "numbered";
    clip->originalPath = SampleClips::Video().string();
    return clip;
  }

  static platform::Services Services(platform::WebService& web, const std::filesystem::path& data) {
    static platform::FfmpegVideoDecoder decoder;
    return platform::Services{.web = &web, .videoDecoder = &decoder, .persistentDataPath = data};
  }

  std::shared_ptr<platform::CaptureLogSink> log = std::make_shared<platform::CaptureLogSink>();
  platform::ScopedLogSink logGuard{log};
  testing_support::TemporaryFolder storage;
  platform::FakeWebService web;
  engine::Engine engine{Services(web, storage.path())};
  engine::GameObject* target;
  ImageTargetController* imageTarget;
  BaseEventListener* listener;
  engine::GameObject* content;
};

}  // namespace media_test
