#pragma once

#include <optional>
#include <string>

namespace app {

// Watches whether a paced run keeps its frame rate in real time: over each stretch of
// `kWindowSeconds` of wall time it counts the frames drawn, and when they stay below `kKeptShare`
// of the rate asked for two stretches running (one stall, such as a scene loading, is no
// matter) it has a warning with the rate achieved. A run that stays behind is warned once, and
// again only after it has caught up and fallen behind anew.
class PaceWatch {
 public:
  static constexpr double kWindowSeconds = 5;
  static constexpr double kKeptShare = 0.85;

  explicit PaceWatch(int fps) : fps_(fps) {}

  // Called after each frame with the wall time in seconds; the warning to log, when one is due.
  std::optional<std::string> Frame(double wallSeconds);

 private:
  int fps_;
  std::optional<double> windowStart_;
  long long frames_ = 0;
  int slowWindows_ = 0;
};

}  // namespace app
