#pragma once

#include <functional>
#include <vector>

#include "engine/math/color.h"
#include "platform/codec/image.h"

namespace engine {

// A frame read back from the device: RGBA pixels, row by row from the bottom row up.
struct CapturedFrame {
  int width = 0;
  int height = 0;
  std::vector<Color32> pixels;
};

// What to read back at the next frame's end.
enum class CaptureSource {
  Screen,                  // the frame as shown, interface included
  ScreenWithoutInterface,  // what the cameras drew, before the screen-space canvases
};

// The frame as an image file's rows run: from the top.
platform::Image ToImage(const CapturedFrame& frame);

using CaptureCallback = std::function<void(const CapturedFrame&)>;

}  // namespace engine
