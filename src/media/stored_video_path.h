#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/component.h"

namespace media {

// Where a video that is not streamed is kept on the device: the storage folder's
// "Videos/<target name>/<file name of the address>", the target being the nearest image-target
// component at or above `component` ("default" without one). The target name comes from a
// server document, so a path that would lead out of the storage folder is refused (nothing,
// with a warning) and the caller plays the video from its address instead.
std::optional<std::filesystem::path> StoredVideoPath(const engine::Component& component,
                                                     const std::string& videoUrl);

}  // namespace media
