#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/capture/mp4_recorder.h"

namespace platform {

// Recorders that write nothing: each keeps what it was made with and what was committed to it,
// and reports "recording_N.mp4" (no such file) when disposed. `onDispose` runs first, so a test
// can see what else was still running at that moment.
class RecordingMp4RecorderFactory : public Mp4RecorderFactory {
 public:
  struct Made {
    Mp4RecorderSettings settings;
    int frames = 0;
    std::vector<std::int64_t> sampleStamps;
    std::size_t samples = 0;
    bool disposed = false;
    std::optional<std::int64_t> heldUntil;  // the end time the recording was given
  };

  std::unique_ptr<Mp4Recorder> Create(const Mp4RecorderSettings& settings,
                                      Mp4RecorderCompletion onFinish, std::string& error) override {
    if (!failure.empty()) {
      error = failure;
      return nullptr;
    }
    made.push_back(std::make_shared<Made>(Made{.settings = settings}));
    return std::make_unique<Recorder>(*this, made.back(), std::move(onFinish),
                                      "recording_" + std::to_string(made.size()) + ".mp4");
  }

  std::vector<std::shared_ptr<Made>> made;
  std::function<void()> onDispose;
  std::string failure;  // Create fails with it when set

 private:
  class Recorder : public Mp4Recorder {
   public:
    Recorder(RecordingMp4RecorderFactory& factory, std::shared_ptr<Made> made,
             Mp4RecorderCompletion onFinish, std::string path)
        : factory_(factory),
          made_(std::move(made)),
          onFinish_(std::move(onFinish)),
          path_(std::move(path)) {}
    ~Recorder() override { Dispose(); }

    void CommitFrame(const Frame&, std::int64_t) override {
      std::lock_guard lock(mutex_);
      if (!made_->disposed) ++made_->frames;
    }
    void CommitSamples(std::span<const float> samples, std::int64_t stamp) override {
      std::lock_guard lock(mutex_);
      if (made_->disposed) return;
      made_->samples += samples.size();
      made_->sampleStamps.push_back(stamp);
    }
    void HoldLastFrameUntil(std::int64_t stamp) override {
      std::lock_guard lock(mutex_);
      if (!made_->disposed) made_->heldUntil = stamp;
    }
    void Dispose() override {
      if (made_->disposed) return;
      if (factory_.onDispose) factory_.onDispose();
      {
        std::lock_guard lock(mutex_);
        made_->disposed = true;
      }
      if (onFinish_) onFinish_({.path = path_});
    }
    const Mp4RecorderSettings& settings() const override { return made_->settings; }

   private:
    RecordingMp4RecorderFactory& factory_;
    std::shared_ptr<Made> made_;
    Mp4RecorderCompletion onFinish_;
    std::string path_;
    std::mutex mutex_;
  };
};

}  // namespace platform
