#pragma once

#include <chrono>
#include <thread>

namespace app {

// Paces a loop to a frame rate by wall time: each frame waits for its slot, and a late frame
// does not make the next ones hurry (no catch-up bursts). Unpaced, frames only step the time.
class FramePacer {
 public:
  explicit FramePacer(int fps, bool paced = true)
      : step_(
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps))),
        next_(Clock::now()),
        paced_(paced) {}

  double stepSeconds() const { return std::chrono::duration<double>(step_).count(); }

  void WaitForNextFrame() {
    if (!paced_) return;
    next_ += step_;
    const auto now = Clock::now();
    if (next_ > now) {
      std::this_thread::sleep_until(next_);
    } else {
      next_ = now;
    }
  }

 private:
  using Clock = std::chrono::steady_clock;
  Clock::duration step_;
  Clock::time_point next_;
  bool paced_;
};

}  // namespace app
