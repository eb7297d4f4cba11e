#pragma once

#include <functional>
#include <optional>

#include "platform/codec/image.h"

namespace app {

// The last frame the run drew, top row first; none when the run draws no pixels.
using FrameReader = std::function<std::optional<platform::Image>()>;

}  // namespace app
