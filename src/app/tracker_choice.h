#pragma once

#include <memory>
#include <string_view>

#include "platform/result.h"
#include "platform/tracking/tracking_library.h"

namespace app {

// The tracking library a run asks for with --tracker: "scripted:FILE" follows the timeline in
// FILE (docs/scripted-runs.md) instead of looking at camera pictures.
platform::Result<std::unique_ptr<platform::TrackingLibrary>> MakeTrackingLibrary(std::string_view choice);

}  // namespace app
