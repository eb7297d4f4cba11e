#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/command_buffer.h"
#include "engine/render/material.h"

class ARSession;
namespace engine {
class Camera;
}

// The extra drawing step of chroma-key pages: once the AR camera has drawn its scene, the live
// camera picture is drawn again over it through a keying material, so the virtual content shows
// only where the picture has the key colour. Lives on the object of the AR session (whose camera
// shows the pictures); rebuilt whenever the screen's dimensions change while on.
class ChromaFeedOverlay : public engine::Component {
 public:
  ChromaFeedOverlay() = default;

  void ChromaKeyOn(std::shared_ptr<engine::Material> chromaMat);
  void ChromaKeyOff();
  void UpdateChromaKeyOrientation();

  bool isOn() const { return enabled; }
  const std::shared_ptr<engine::CommandBuffer>& drawingStep() const { return chromaCommandBuffer; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  engine::Camera* TargetCamera() const;

  std::shared_ptr<engine::CommandBuffer> chromaCommandBuffer;
  engine::Ref<ARSession> imageRenderer;
  std::shared_ptr<engine::Material> chromaMat;
  bool enabled = false;
  // The screen dimensions the step was built for, while it listens for changes.
  bool listening_ = false;
  int screenWidth_ = 0;
  int screenHeight_ = 0;
};
