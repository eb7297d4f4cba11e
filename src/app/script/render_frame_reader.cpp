/*
 * Captures the screen into a shared slot, which the renderer's callback fills and TakeFrame
 * empties.
 */
#include "app/script/render_frame_reader.h"

#include <utility>

#include "engine/render/render_system.h"

namespace app {

bool RenderFrameReader::drawing() const { return renderer_.drawing(); }

void RenderFrameReader::RequestFrame() {
  // Drops a picture nobody took, so TakeFrame cannot return it for the new request.
  arrived_->reset();
  renderer_.CaptureScreen(engine::CaptureSource::Screen,
                          [arrived = arrived_](const engine::CapturedFrame& frame) {
                            *arrived = engine::ToImage(frame);
                          });
}

std::optional<platform::Image> RenderFrameReader::TakeFrame() {
  return std::exchange(*arrived_, std::nullopt);
}

}  // namespace app
