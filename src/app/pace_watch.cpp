/*
 * Counts frames against wall time, window by window; the first call only starts the clock.
 */
#include "app/pace_watch.h"

#include <fmt/format.h>

namespace app {

std::optional<std::string> PaceWatch::Frame(double wallSeconds) {
  if (!windowStart_) {
    windowStart_ = wallSeconds;
    return std::nullopt;
  }
  ++frames_;
  const double elapsed = wallSeconds - *windowStart_;
  if (elapsed < kWindowSeconds) return std::nullopt;
  const double rate = static_cast<double>(frames_) / elapsed;
  windowStart_ = wallSeconds;
  frames_ = 0;
  // At 60 frames a second the bar is 51, and one good window resets the count.
  slowWindows_ = rate < fps_ * kKeptShare ? slowWindows_ + 1 : 0;
  // Equality keeps a third slow window from warning again.
  if (slowWindows_ != 2) return std::nullopt;
  return fmt::format(
      "The run cannot keep {} frames a second in real time: it drew {:.1f} a second over the "
      "last {:.0f} s, so time in the scene runs slow (try a lower --fps or a smaller --size)",
      fps_, rate, elapsed);
}

}  // namespace app
