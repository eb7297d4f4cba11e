/*
 * Lists video capture devices and the picture modes they offer by querying V4L2 device nodes.
 * ListVideoDevices collects the candidate paths and DescribeVideoDevice opens each one, checks
 * that it captures video, and has AddModes walk formats, then sizes, then rates. The walks all
 * work alike: an index rises from 0 until the driver refuses it. A device that cannot be queried
 * is still returned, with its error text, while a node without video capture gives no value.
 */
#include "backends/camera/video_devices.h"

#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace platform {
namespace {

// Retries an ioctl the kernel interrupted.
bool Ask(int device, unsigned long request, void* argument) {
  int result;
  do result = ioctl(device, request, argument);
  while (result == -1 && errno == EINTR);
  return result == 0;
}

// V4L2 packs the first character into the lowest byte, so 0x56595559 reads as "YUYV".
std::string FourCc(std::uint32_t code) {
  std::string text;
  for (int shift = 0; shift < 32; shift += 8) text.push_back(static_cast<char>(code >> shift));
  return text;
}

// The driver gives the time per frame as a fraction of a second, so the rate is the fraction
// turned over: 1/30 becomes 30. A zero numerator is skipped to avoid dividing by it.
std::vector<double> Rates(int device, std::uint32_t format, int width, int height) {
  std::vector<double> rates;
  v4l2_frmivalenum interval{};
  interval.pixel_format = format;
  interval.width = static_cast<std::uint32_t>(width);
  interval.height = static_cast<std::uint32_t>(height);
  for (; Ask(device, VIDIOC_ENUM_FRAMEINTERVALS, &interval); ++interval.index) {
    // Stepwise and continuous intervals name a range, not single rates, so the list stays empty.
    if (interval.type != V4L2_FRMIVAL_TYPE_DISCRETE) break;
    if (interval.discrete.numerator != 0)
      rates.push_back(static_cast<double>(interval.discrete.denominator) /
                      interval.discrete.numerator);
  }
  return rates;
}

void AddModes(int device, VideoDevice& into) {
  v4l2_fmtdesc format{};
  format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  for (; Ask(device, VIDIOC_ENUM_FMT, &format); ++format.index) {
    v4l2_frmsizeenum size{};
    size.pixel_format = format.pixelformat;
    for (; Ask(device, VIDIOC_ENUM_FRAMESIZES, &size); ++size.index) {
      // Stepwise devices name a range; its largest size stands for it.
      const bool discrete = size.type == V4L2_FRMSIZE_TYPE_DISCRETE;
      const int width = static_cast<int>(discrete ? size.discrete.width : size.stepwise.max_width);
      const int height =
          static_cast<int>(discrete ? size.discrete.height : size.stepwise.max_height);
      into.modes.push_back({FourCc(format.pixelformat), width, height,
                            Rates(device, format.pixelformat, width, height)});
      if (!discrete) break;
    }
  }
}

}  // namespace

std::optional<VideoDevice> DescribeVideoDevice(const std::filesystem::path& path) {
  VideoDevice device{.path = path};
  const int handle = open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (handle < 0) {
    device.error = std::string("cannot be opened: ") + std::strerror(errno);
    return device;
  }
  v4l2_capability capability{};
  if (!Ask(handle, VIDIOC_QUERYCAP, &capability)) {
    device.error = "is no video device";
    close(handle);
    return device;
  }
  // `capabilities` describes the whole physical device, `device_caps` just this node. Without the
  // second, a camera's metadata node would look like a capture device.
  const std::uint32_t caps = capability.capabilities & V4L2_CAP_DEVICE_CAPS
                                 ? capability.device_caps
                                 : capability.capabilities;
  if (!(caps & V4L2_CAP_VIDEO_CAPTURE)) {
    close(handle);
    return std::nullopt;
  }
  device.name = reinterpret_cast<const char*>(capability.card);
  AddModes(handle, device);
  close(handle);
  return device;
}

std::vector<VideoDevice> ListVideoDevices(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> paths;
  std::error_code error;
  // With the error code, a folder that cannot be opened gives an empty list instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    if (entry.path().filename().string().starts_with("video")) paths.push_back(entry.path());
  // Sorted as text, so "video10" comes before "video2".
  std::sort(paths.begin(), paths.end());
  std::vector<VideoDevice> devices;
  for (const auto& path : paths) {
    if (std::optional<VideoDevice> device = DescribeVideoDevice(path))
      devices.push_back(std::move(*device));
  }
  return devices;
}

}  // namespace platform
