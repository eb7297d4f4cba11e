#pragma once

#include <memory>
#include <vector>

#include "platform/capture/microphone.h"

namespace platform {

// A device list the test fills.
class ListedMicrophones : public MicrophoneLibrary {
 public:
  std::vector<std::shared_ptr<MicrophoneDevice>> Devices() override { return devices; }
  std::vector<std::shared_ptr<MicrophoneDevice>> devices;
};

}  // namespace platform
