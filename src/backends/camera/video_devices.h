#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "backends/backend_only.h"

namespace platform {

// One picture size a video device delivers in one pixel format, with its frame rates.
struct VideoDeviceMode {
  std::string pixelFormat;  // four characters, such as "YUYV" or "MJPG"
  int width = 0;
  int height = 0;
  std::vector<double> framesPerSecond;  // empty when the device names no discrete rates
};

struct VideoDevice {
  std::filesystem::path path;  // "/dev/video0"
  std::string name;            // what the driver calls the card
  std::vector<VideoDeviceMode> modes;
  std::string error;  // why the device could not be asked; its modes are then empty
};

// What the device at `path` delivers, or `error` saying why it cannot be asked; none when it is a
// video device of another kind (a metadata node beside a camera).
std::optional<VideoDevice> DescribeVideoDevice(const std::filesystem::path& path);

// The video capture devices among the "video*" entries of `folder`, in name order, asked
// through V4L2 for their sizes and rates. Entries that are devices of another kind (metadata
// nodes) are left out.
std::vector<VideoDevice> ListVideoDevices(const std::filesystem::path& folder = "/dev");

}  // namespace platform
