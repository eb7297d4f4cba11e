/*
 * Switches the chroma overlay on and off as an image target is found and lost, as far as
 * chromaKeySettings allows. Awake looks up the scene objects and subscribes to the target, and
 * OnDestroy unsubscribes. With setColorFromFeed, the overlay gets a clone of the material, whose
 * key colour is filled in by the callback of a screen capture.
 */
#include "effects/chroma/chroma_key_setter.h"

#include "effects/chroma/chroma_feed_overlay.h"
#include "engine/core/game_object.h"
#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "platform/log.h"
#include "tracking/camera/ar_session.h"
#include "tracking/listeners/ar_camera_event_listener.h"

void ChromaKeySetter::Awake() {
  engine::Engine& e = engine();
  chromaFeedOverlay = e.FindObjectOfType<ChromaFeedOverlay>();
  cameraRenderer = e.FindObjectOfType<ARSession>();
  camEvents = e.FindObjectOfType<ARCameraEventListener>();
  ibt = GetComponentInParent<ImageTargetController>(true);
  if (ibt) {
    ibt->TargetFound.Add(this, &ChromaKeySetter::Found);
    ibt->TargetLost.Add(this, &ChromaKeySetter::Lost);
  }
  if (setColorFromFeed) {
    colorPicker = &transform();
    // The picked colour goes into this copy, so chromaMaterial keeps its own key colour.
    if (chromaMaterial) chromaMaterialClone = std::make_shared<engine::Material>(*chromaMaterial);
    colorPickerTexture = std::make_shared<engine::Texture2D>(std::max(1, e.screen().width()),
                                                             std::max(1, e.screen().height()));
  }
  // Has to come last, since Found uses the overlay, the listener and the clone set up above; it
  // ignores its argument, so null will do.
  if (setOnStart) Found(nullptr);
}

void ChromaKeySetter::OnDestroy() {
  if (!ibt) return;
  ibt->TargetFound.Remove(this, &ChromaKeySetter::Found);
  ibt->TargetLost.Remove(this, &ChromaKeySetter::Lost);
}

void ChromaKeySetter::Found(ImageTargetController::TargetHandle) {
  switch (chromaKeySettings) {
    case ChromaKeySettings::PortalChromaKey:
      PortalChromaKey(true);
      break;
    case ChromaKeySettings::OnlySetChromaKey:
      // Turns the overlay on just as PortalChromaKey does, but Lost returns early for this
      // setting, so the overlay stays on after the target is lost.
      PortalChromaKey(true);
      if (camEvents) camEvents->idleTimerEnabled = false;
      break;
    case ChromaKeySettings::NoChromaKey:
      break;
  }
}

void ChromaKeySetter::Lost(ImageTargetController::TargetHandle) {
  if (chromaKeySettings == ChromaKeySettings::OnlySetChromaKey) return;
  if (chromaFeedOverlay) chromaFeedOverlay->ChromaKeyOff();
}

void ChromaKeySetter::PortalChromaKey(bool enable) {
  if (!chromaFeedOverlay) {
    platform::Log::Error("ChromaKeySetter: the scene has no ChromaFeedOverlay");
    return;
  }
  if (!enable) return chromaFeedOverlay->ChromaKeyOff();
  // The overlay and the capture callback share one clone, so the colour reaches the overlay even
  // if the callback runs after ChromaKeyOn.
  if (setColorFromFeed) SetChromaKeyColorPick(colorPicker.get());
  chromaFeedOverlay->ChromaKeyOn(setColorFromFeed ? chromaMaterialClone : chromaMaterial);
}

void ChromaKeySetter::SetChromaKeyColorPick(engine::Transform* point) {
  if (!point) return platform::Log::Error("Color picker position is null.");
  if (!colorPickerTexture) return platform::Log::Error("Color picker texture is null.");
  auto& renderer = engine().system<engine::RenderSystem>();
  engine::Ref<engine::Transform> picker(point);
  renderer.CaptureScreen(
      engine::CaptureSource::ScreenWithoutInterface,
      [this, self = engine::Ref<ChromaKeySetter>(this),
       picker](const engine::CapturedFrame& frame) {
        // The component or the picked transform may be gone when the frame arrives, so both are
        // tested before any member is touched.
        if (!self || !picker) return;
        // The texture must match the frame before its pixels are copied in, as the screen may have
        // changed size since Awake.
        if (colorPickerTexture->width() != frame.width ||
            colorPickerTexture->height() != frame.height)
          colorPickerTexture = std::make_shared<engine::Texture2D>(frame.width, frame.height);
        colorPickerTexture->SetPixels32(frame.pixels);
        engine::Camera* camera = engine::Camera::main(engine());
        if (!camera || !chromaMaterialClone) return;
        const engine::Vector3 screen = camera->WorldToScreenPoint(picker->position());
        // The casts drop the fraction: a screen point of (412.7, 96.2) reads pixel (412, 96).
        const int x = static_cast<int>(screen.x);
        const int y = static_cast<int>(screen.y);
        chromaMaterialClone->SetColor("_KeyColor", colorPickerTexture->GetPixel(x, y));
      });
}
