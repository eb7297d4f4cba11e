#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/texture2d.h"
#include "tracking/image_targets/image_target_controller.h"

class ARCameraEventListener;
class ARSession;
class ChromaFeedOverlay;

// On a chroma-key page's content: switches the scene's chroma overlay on while its target is
// found (and, by the settings, off when lost), with the material's key colour or one picked from
// the camera picture at this object's position on screen.
class ChromaKeySetter : public engine::Component {
 public:
  enum class ChromaKeySettings { NoChromaKey = 0, OnlySetChromaKey = 1, PortalChromaKey = 2 };

  ChromaKeySetter() : Component(false) {}

  std::shared_ptr<engine::Material> chromaMaterial;
  bool setOnStart = false;
  bool setColorFromFeed = false;
  ChromaKeySettings chromaKeySettings = ChromaKeySettings::PortalChromaKey;

  void PortalChromaKey(bool enable);
  void SetChromaKeyColorPick(engine::Transform* point);
  void Found(ImageTargetController::TargetHandle target);
  void Lost(ImageTargetController::TargetHandle target);

  const std::shared_ptr<engine::Material>& pickedMaterial() const { return chromaMaterialClone; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  std::shared_ptr<engine::Material> chromaMaterialClone;
  engine::Ref<ARSession> cameraRenderer;
  engine::Ref<ChromaFeedOverlay> chromaFeedOverlay;
  engine::Ref<ARCameraEventListener> camEvents;
  engine::Ref<ImageTargetController> ibt;
  engine::Ref<engine::Transform> colorPicker;
  std::shared_ptr<engine::Texture2D> colorPickerTexture;
};
