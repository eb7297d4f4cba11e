/*
 * Prints the machine's video devices with their modes, in the form in which a device can be given
 * to the --camera option. Finding no device is an answer and not an error, so the status is the
 * same as for a full list.
 */
#include "app/camera_commands.h"

#include <fmt/format.h>

#include <iostream>

#include "app/exit_status.h"
#include "backends/camera/video_devices.h"

namespace app {

int CamerasCommand(const std::filesystem::path& devicesFolder) {
  const std::vector<platform::VideoDevice> devices = platform::ListVideoDevices(devicesFolder);
  if (devices.empty()) {
    std::cout << fmt::format("No video devices (nothing named video* in {} is a camera)\n",
                             devicesFolder.string());
    return exit_status::kOk;
  }
  for (const platform::VideoDevice& device : devices) {
    // A device that carries an error is still listed, with the error in place of its name and
    // modes, and does not keep the devices after it from being shown.
    if (!device.error.empty()) {
      std::cout << fmt::format("{}: {}\n", device.path.string(), device.error);
      continue;
    }
    std::cout << fmt::format("{}: {} (--camera webcam:{})\n", device.path.string(), device.name,
                             device.path.string());
    for (const platform::VideoDeviceMode& mode : device.modes) {
      // Rates of 30 and 15 become "30, 15". A mode without rates leaves the string empty, and the
      // line then ends after the size.
      std::string rates;
      for (double fps : mode.framesPerSecond)
        rates += fmt::format("{}{:g}", rates.empty() ? "" : ", ", fps);
      std::cout << fmt::format("  {} {}x{}{}\n", mode.pixelFormat, mode.width, mode.height,
                               rates.empty() ? "" : " at " + rates + " fps");
    }
  }
  return exit_status::kOk;
}

}  // namespace app
