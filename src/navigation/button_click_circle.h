#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/vector2.h"

namespace engine {
class Image;
class RectTransform;
class Sequence;
}  // namespace engine

// A ripple where a button was touched: on the button's click the ripple image jumps to the
// finger, shows, then fades out over fadeTime while growing to scaleMultiplier.
class ButtonClickCircle : public engine::Component {
 public:
  ButtonClickCircle() : Component(false) {}

  void OnPointerUp();
  void MoveImage(engine::Vector2 newPosition);

  float fadeTime = 0.25f;
  float scaleMultiplier = 2;
  engine::Ref<engine::RectTransform> imageTransform;
  engine::Ref<engine::Image> clickImage;
  std::shared_ptr<engine::Sequence> effectSeq;

 protected:
  void Start() override;
};
