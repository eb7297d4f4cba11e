#pragma once

#include <memory>
#include <optional>

#include "app/script/frame_reader.h"

namespace engine {
class RenderSystem;
}

namespace app {

// The frames a run script checks, read back from the renderer: the screen as shown, interface
// included.
class RenderFrameReader : public FrameReader {
 public:
  explicit RenderFrameReader(engine::RenderSystem& renderer) : renderer_(renderer) {}

  bool drawing() const override;
  void RequestFrame() override;
  std::optional<platform::Image> TakeFrame() override;

 private:
  engine::RenderSystem& renderer_;
  // Shared with the read-back in flight, which may be handed over after this reader is gone.
  std::shared_ptr<std::optional<platform::Image>> arrived_ =
      std::make_shared<std::optional<platform::Image>>();
};

}  // namespace app
