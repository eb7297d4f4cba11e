#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/events/scene_event.h"
#include "engine/ui/pointer_events.h"

namespace engine {
class RichText;
}

// Opens the links of the rich text on its object: a web link (reported to analytics as
// "open_website") in the browser, "menu://projects-panel" through the menu's two buttons. A
// touch beside every link raises noLinkClicked.
class OpenHyperlinks : public engine::Component, public engine::PointerDownHandler {
 public:
  static constexpr const char* PROJECTS_PANEL_LINK = "projects-panel";

  OpenHyperlinks() : Component(false) {}

  void OnPointerDown(const engine::PointerEventData& eventData) override;

  engine::SceneEvent noLinkClicked;

 protected:
  void Start() override;

 private:
  void OpenLink(const std::string& linkId);

  engine::Ref<engine::RichText> label_;
};
