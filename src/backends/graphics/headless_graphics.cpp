/*
 * Makes the device only when the context reports no error; otherwise it stays null.
 */
#include "backends/graphics/headless_graphics.h"

namespace platform {

HeadlessGraphics::HeadlessGraphics() {
  if (context_.error().empty()) device_ = std::make_unique<GlGraphicsDevice>(context_);
}

}  // namespace platform
