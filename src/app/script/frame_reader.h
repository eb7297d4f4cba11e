#pragma once

#include <optional>

#include "platform/codec/image.h"

namespace app {

// Drawn frames for a run script. Frames are read back from the device after they are drawn, so
// a step asks for the next frame and then waits until it has arrived.
class FrameReader {
 public:
  virtual ~FrameReader() = default;
  // False when the run draws no pixels.
  virtual bool drawing() const = 0;
  // Asks for the frame that is played next.
  virtual void RequestFrame() = 0;
  // The asked-for frame, top row first, once it has arrived (handed out once).
  virtual std::optional<platform::Image> TakeFrame() = 0;
};

}  // namespace app
