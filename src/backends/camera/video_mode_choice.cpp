/*
 * Picks the listed device mode closest to a request and words the difference between what was
 * asked and what was delivered. The functions keep no state; in VideoMode a width or rate of 0
 * stands for not asked or not known.
 */
#include "backends/camera/video_mode_choice.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>

namespace platform {

std::optional<VideoMode> ChooseVideoMode(const std::vector<VideoDeviceMode>& modes,
                                         std::optional<int> width, std::optional<int> height,
                                         std::optional<double> fps) {
  std::optional<VideoMode> best;
  // Lower is better on each count, the size's before the rate's.
  std::pair<long long, double> bestScore;
  for (const VideoDeviceMode& mode : modes) {
    // For 1280x720, a 1280x800 mode scores 80 and 640x480 scores 880. Unless both sides are
    // wanted, the negated area makes the largest picture score lowest.
    const long long sizeScore =
        width && height ? std::llabs(mode.width - *width) + std::llabs(mode.height - *height)
                        : -static_cast<long long>(mode.width) * mode.height;
    std::vector<double> rates = mode.framesPerSecond;
    // A mode without listed rates still competes, with rate 0 for not known.
    if (rates.empty()) rates.push_back(0);
    for (double rate : rates) {
      const double rateScore = fps ? std::abs(rate - *fps) : -rate;
      const std::pair score{sizeScore, rateScore};
      // On a tie the mode listed first stays.
      if (best && score >= bestScore) continue;
      best = VideoMode{mode.width, mode.height, rate, mode.pixelFormat};
      bestScore = score;
    }
  }
  return best;
}

std::string DescribeVideoMode(const VideoMode& mode) {
  return mode.fps > 0 ? fmt::format("{}x{} at {:g} fps", mode.width, mode.height, mode.fps)
                      : fmt::format("{}x{}", mode.width, mode.height);
}

std::string ModeShortfall(const VideoMode& wanted, const VideoMode& got) {
  const bool sizeDiffers =
      wanted.width > 0 && (wanted.width != got.width || wanted.height != got.height);
  // Negated so that a NaN rate counts as different.
  const bool rateDiffers = wanted.fps > 0 && !(std::abs(wanted.fps - got.fps) <= 0.5);
  if (!sizeDiffers && !rateDiffers) return {};
  // Fills what was not asked with the delivered value, so the message differs just where the
  // request was missed.
  VideoMode asked = wanted;
  if (asked.width <= 0) {
    asked.width = got.width;
    asked.height = got.height;
  }
  if (asked.fps <= 0) asked.fps = got.fps;
  return "asked for " + DescribeVideoMode(asked) + ", the device gives " + DescribeVideoMode(got);
}

}  // namespace platform
