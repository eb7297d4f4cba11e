#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"

// The base of the components that fire guide events. A trigger's event names are made from the
// name of its object without a trailing "(Clone)", so copies of a template fire the template's
// events.
class BaseTrigger : public engine::Component {
 public:
  explicit BaseTrigger(bool receivesFrameHooks = false) : Component(receivesFrameHooks) {}

  // Rebuilds eventNames (authoring time); the base has none.
  virtual void Reset() { eventNames.clear(); }
  // The trigger's own object name without a trailing "(Clone)"; the argument is not used.
  virtual std::string GetOriginalGameobjectName(const std::string& gameObjectName) const;
  // The authoring-time validation step.
  virtual void Validate() { Reset(); }

  // Fires eventNames[index] through the guide manager; an index without a name is logged.
  void FireEvent(int index) const;
  // eventNames[index], or empty text when there is no such name.
  const std::string& EventNameAt(int index) const;

  // The event names this trigger fires, by index.
  std::vector<std::string> eventNames;

 protected:
  // Builds eventNames when none were saved with the scene.
  void Awake() override;
  // The original object name followed by `suffix`.
  std::string EventName(std::string_view suffix) const;
};
