/*
 * Redraws the camera picture through a keying material by attaching a command buffer to the target
 * camera's AfterForwardAlpha event. ChromaKeyOn builds the buffer and notes the screen size,
 * Update compares that size with the current one and rebuilds on a difference, and ChromaKeyOff
 * detaches the buffer and ends the watching.
 */
#include "effects/chroma/chroma_feed_overlay.h"

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/engine.h"
#include "engine/render/camera.h"
#include "platform/log.h"
#include "tracking/camera/ar_session.h"

void ChromaFeedOverlay::Awake() {
  imageRenderer = GetComponent<ARSession>();
  if (!imageRenderer)
    platform::Log::Warning("ChromaFeedOverlay: '" + gameObject().name() +
                           "' has no AR session; the overlay draws on its own camera");
}

engine::Camera* ChromaFeedOverlay::TargetCamera() const {
  // Looked up on each call, so a camera the session gains later is used; the result can be null,
  // and callers test for it.
  if (imageRenderer && imageRenderer->arCamera) return imageRenderer->arCamera.get();
  return GetComponent<engine::Camera>();
}

void ChromaFeedOverlay::ChromaKeyOn(std::shared_ptr<engine::Material> mat) {
  engine::Camera* camera = TargetCamera();
  // Without this removal, a second call would leave the old buffer attached and the picture would
  // be drawn twice.
  if (chromaCommandBuffer && camera)
    camera->RemoveCommandBuffer(engine::CameraEvent::AfterForwardAlpha, chromaCommandBuffer);
  chromaCommandBuffer = std::make_shared<engine::CommandBuffer>();
  chromaCommandBuffer->name = "Chroma key overlay";
  const std::shared_ptr<engine::Texture> picture = camera ? camera->backgroundTexture : nullptr;
  // Lacking a picture or a material, the buffer is still attached but stays empty and draws
  // nothing.
  if (picture && mat) {
    // Logs the size of one texel, for example (0.00052, 0.00093) for 1920 by 1080; the lower bound
    // of 1 avoids dividing by zero.
    platform::Log::Info(fmt::format("Target texture: ({:.5f}, {:.5f})",
                                    1.0 / std::max(1, picture->width()),
                                    1.0 / std::max(1, picture->height())));
    mat->SetMainTexture(picture);
    // The camera's current picture at every frame: the session alternates two textures.
    chromaCommandBuffer->Blit(nullptr, mat);
    platform::Log::Info("Target texture exists.");
  }
  if (camera) camera->AddCommandBuffer(engine::CameraEvent::AfterForwardAlpha, chromaCommandBuffer);
  chromaMat = std::move(mat);
  listening_ = true;
  // Noting the size here keeps Update from rebuilding again until the next change.
  screenWidth_ = engine().screen().width();
  screenHeight_ = engine().screen().height();
  enabled = true;
  platform::Log::Info("Added chromakey command buffer");
}

void ChromaFeedOverlay::ChromaKeyOff() {
  if (chromaCommandBuffer) {
    if (engine::Camera* camera = TargetCamera())
      camera->RemoveCommandBuffer(engine::CameraEvent::AfterForwardAlpha, chromaCommandBuffer);
    chromaCommandBuffer.reset();
    listening_ = false;
    platform::Log::Info("Removed chromakey command buffer");
  }
  enabled = false;
}

void ChromaFeedOverlay::UpdateChromaKeyOrientation() {
  if (enabled) ChromaKeyOn(chromaMat);
}

void ChromaFeedOverlay::Update() {
  if (!listening_) return;
  const engine::Screen& screen = engine().screen();
  if (screen.width() == screenWidth_ && screen.height() == screenHeight_) return;
  UpdateChromaKeyOrientation();
}
