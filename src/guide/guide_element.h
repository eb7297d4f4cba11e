#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/routines/routine.h"
#include "guide/element_status.h"

namespace engine {
class CanvasGroup;
}

// The base of every hint panel: shows its panel on one guide event and fades it out on another,
// through the canvas group on its own object. An element marked showOnlyOnce stays away once
// its stored show count is above 0, in this run and later ones.
class GuideElement : public engine::Component {
 public:
  GuideElement() : Component(false) {}

  virtual void Show();
  virtual void Hide();
  void HideImmediately();
  void HideWithoutAnimation();
  // Fades the panel from its shown opacity to 0 over `duration` seconds of frame time.
  engine::Routine HideAnimation(float duration);
  void CountGuideElementAsShown();

  const std::string& EventToShow() const { return eventToShow; }
  void SetEventToShow(const std::string& value) { eventToShow = CheckEvent(value); }
  const std::string& EventToHide() const { return eventToHide; }
  void SetEventToHide(const std::string& value) { eventToHide = CheckEvent(value); }
  void ValidateEvents();
  // `eventName` when the event-name registry knows it; otherwise " " (no event), with a warning.
  std::string CheckEvent(const std::string& eventName) const;

  // Temporary toasts are built in code with their own triggers; authoring refreshes pass them by.
  virtual bool IsTemporaryToast() const { return false; }

  ElementStatus status = ElementStatus::Undefined;
  float hideAnimationDuration = 0;
  int priority = -1;
  bool showOnlyOnce = false;
  int alreadyShown = 0;
  engine::Ref<engine::CanvasGroup> canvasGroupToHide;
  float canvasGroupToHideAlpha = 1;
  // " " means no event.
  std::string eventToShow = " ";
  std::string eventToHide = " ";
  float showTimeStamp = 0;
  float hideTimeStamp = 0;

 protected:
  // Takes the canvas group and its opacity as the shown opacity, reads the show count and starts
  // hidden, letting input through.
  void Awake() override;
  // Listens on eventToShow with Show and on eventToHide with Hide.
  void OnEnable() override;
  void OnDisable() override;

 private:
  void StartFade(float duration);
  void SetPanel(float alpha, bool blocksInput);
  void ReadShowCount();
  float Now() const;
};
