#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "backends/backend_only.h"
#include "platform/result.h"

namespace platform {

// A camera source as `--camera` names it: the source itself, then options after a '?' joined by
// '&': `size=WxH` and `fps=N` (asked of a webcam) and `front` (a camera facing the user, whose
// picture is shown mirrored), e.g. "webcam:/dev/video0?size=1280x720&fps=30&front".
struct CameraSpec {
  std::string source;  // "webcam:/dev/video0", the options taken off
  std::optional<int> width;
  std::optional<int> height;
  std::optional<double> fps;
  bool front = false;
};

// An unknown option, a malformed value or a size or rate given for a source that has none of its
// own (anything but a webcam) is an error naming it.
Result<CameraSpec> ParseCameraSpec(std::string_view spec);

}  // namespace platform
