#pragma once

#include <filesystem>

namespace app {

// `orvanta cameras`: the video capture devices of the machine with their sizes and rates, or
// a line saying there are none.
int CamerasCommand(const std::filesystem::path& devicesFolder = "/dev");

}  // namespace app
