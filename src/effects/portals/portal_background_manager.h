#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/routines/routine.h"
#include "engine/ui/text_mesh_3d.h"
#include "localization/localized_text.h"

// Cycles a 360 portal's sphere through its panoramas, cross-fading the sphere material's two
// texture slots ("_MainTex", "_SecondTex" by "_Blend") while the caption fades to the next
// panorama's title and text in the current language.
class PortalBackgroundManager : public engine::Component {
 public:
  PortalBackgroundManager() : Component(false) {}

  engine::Ref<engine::MeshRenderer> portalBackgroundSphere;
  float transitionDuration = 2;
  std::vector<std::shared_ptr<engine::Texture>> portalBackgroundTex;
  engine::Ref<LocalizedText> portalTitle;
  engine::Ref<LocalizedText> portalTitleNext;
  std::vector<std::string> portalTitleKeys;
  engine::Ref<LocalizedText> portalText;
  engine::Ref<LocalizedText> portalTextNext;
  std::vector<std::string> portalTextKeys;

  void SwitchPortal();
  engine::Routine TextureTransition(float duration);
  engine::Routine TextTransition(float duration);

  int currentIndex() const { return index; }
  bool isTransitioning() const { return transitioning; }

 protected:
  void Start() override;

 private:
  std::shared_ptr<engine::Material> SphereMaterial() const;

  // The 3D texts of the four captions, whose alpha fades.
  engine::Ref<engine::TextMesh3D> portalTitleR;
  engine::Ref<engine::TextMesh3D> portalTitleNextR;
  engine::Ref<engine::TextMesh3D> portalTextR;
  engine::Ref<engine::TextMesh3D> portalTextNextR;
  int index = 0;
  bool reverse = false;
  float blend = 0;
  bool transitioning = false;
};
