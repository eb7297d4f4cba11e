#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include "backends/backend_only.h"

namespace platform {

// Work finished on a tracker's threads whose callbacks must run on the main thread: queued from
// any thread, run from Poll.
class CallbackQueue {
 public:
  void Push(std::function<void()> callback) {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(callback));
  }
  void RunAll() {
    std::vector<std::function<void()>> due;
    {
      std::lock_guard lock(mutex_);
      due.swap(pending_);
    }
    for (auto& callback : due) callback();
  }

 private:
  std::mutex mutex_;
  std::vector<std::function<void()>> pending_;
};

}  // namespace platform
