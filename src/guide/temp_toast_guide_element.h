#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/color.h"
#include "guide/toast_guide_element.h"
#include "guide/trigger_types.h"

namespace engine {
class GameObject;
class Image;
class RichText;
class Text;
}  // namespace engine
class BaseTrigger;

// A toast built at run time on a copy of a template, with its own show and hide triggers, its
// colour and text; it destroys its object whenever it hides.
class TempToastGuideElement : public ToastGuideElement {
 public:
  TempToastGuideElement() = default;
  TempToastGuideElement(engine::Color color, std::string text, float hideDuration, int priority);

  // Builds a toast on `location`: adds the element and the triggers of the two kinds, registers
  // the show and hide events and starts listening. `Base` is no buildable kind: null (logged).
  static TempToastGuideElement* Build(engine::GameObject& location, engine::Color _toastColor,
                                      const std::string& _toastText, float _hideAnimationDuration,
                                      int _priority, TriggerTypes showtriggerType, float showDelay,
                                      TriggerTypes hideTriggerType, float hideDelay);

  void Hide() override;
  bool IsTemporaryToast() const override { return true; }

  engine::Color toastColor = engine::Color::white();
  std::string toastText;
  engine::Ref<BaseTrigger> showTrigger;
  engine::Ref<BaseTrigger> hideTrigger;
  std::vector<engine::Ref<engine::Image>> imagesToHide;
  std::vector<engine::Ref<engine::Text>> textsToHide;
  std::vector<engine::Ref<engine::RichText>> richTextsToHide;

 protected:
  // As a guide element's, then colours every image and writes the text into every text below.
  void Awake() override;
  // The toast starts listening while it is built.
  void OnEnable() override {}

 private:
  void Listen();
  GuideElement* Self() { return this; }
};
