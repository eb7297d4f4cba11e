#pragma once

#include <string>

namespace engine {

// Progress of background work (a scene load): done flag, progress 0..1, and an error text that
// stays empty on success.
class AsyncOperation {
 public:
  bool isDone() const { return done_; }
  float progress() const { return progress_; }
  const std::string& error() const { return error_; }

  void SetProgress(float value) { progress_ = value; }
  void Complete(std::string error = {}) {
    error_ = std::move(error);
    progress_ = 1.f;
    done_ = true;
  }

 private:
  bool done_ = false;
  float progress_ = 0.f;
  std::string error_;
};

}  // namespace engine
