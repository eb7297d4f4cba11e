#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class CanvasGroup;
class Image;
class Text;
}  // namespace engine

// Fades the image, canvas group and text on its object (or any given one) in and out. Touch and
// interaction flags change at once, at the start of the fade.
class FadeUi : public engine::Component {
 public:
  FadeUi() : Component(false) {}

  void FadeInThis();
  void FadeOutThis();
  void FadeIn(engine::Image& image, float duration);
  void FadeOut(engine::Image& image, float duration);
  void FadeIn(engine::CanvasGroup& group, float duration);
  void FadeOut(engine::CanvasGroup& group, float duration);
  void FadeIn(engine::Text& text, float duration);
  void FadeOut(engine::Text& text, float duration);
  // The scene's forms: a reference argument, faded over fadeTime.
  void FadeInImage(engine::Ref<engine::Image> image);
  void FadeOutImage(engine::Ref<engine::Image> image);
  void FadeInCanvasGroup(engine::Ref<engine::CanvasGroup> group);
  void FadeOutCanvasGroup(engine::Ref<engine::CanvasGroup> group);
  void FadeInText(engine::Ref<engine::Text> text);
  void FadeOutText(engine::Ref<engine::Text> text);

  float fadeTime = 0.3f;
  engine::Ref<engine::Image> thisImage;
  engine::Ref<engine::CanvasGroup> thisCanvasGroup;
  engine::Ref<engine::Text> thisText;

 protected:
  void Start() override;
};
