#pragma once

#include "backends/backend_only.h"

namespace platform {

// How a source of recorded frames (a file, a picture folder, a rendered scene) hands them out:
// in real time (the frame due at the engine's time, skipping frames the run was too slow for), or
// one new frame per engine frame (headless runs and tests, where the engine's clock is virtual).
enum class CameraPacing { RealTime, Stepped };

}  // namespace platform
