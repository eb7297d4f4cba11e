#pragma once

#include <optional>
#include <string>
#include <vector>

#include "backends/backend_only.h"
#include "backends/camera/video_devices.h"

namespace platform {

// A picture size and rate, as asked of a device or as it delivers.
struct VideoMode {
  int width = 0;
  int height = 0;
  double fps = 0;  // 0: not asked, or not known
  std::string pixelFormat;
  bool operator==(const VideoMode&) const = default;
};

// The listed mode nearest the wanted size (by the sum of the width's and height's differences),
// then among that size's formats the rate nearest the wanted one; what is not wanted takes the
// largest size, the fastest rate. None when the device lists no modes.
std::optional<VideoMode> ChooseVideoMode(const std::vector<VideoDeviceMode>& modes,
                                         std::optional<int> width, std::optional<int> height,
                                         std::optional<double> fps);

// "1280x720 at 30 fps" ("1280x720" without a rate).
std::string DescribeVideoMode(const VideoMode& mode);

// Empty when the device gives what was wanted (a size or rate not wanted is not compared; rates
// within half a frame a second are the same), else "asked for 1280x720 at 30 fps, the device
// gives 640x480 at 30 fps".
std::string ModeShortfall(const VideoMode& wanted, const VideoMode& got);

}  // namespace platform
