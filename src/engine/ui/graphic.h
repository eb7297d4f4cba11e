#pragma once

#include "engine/core/component.h"
#include "engine/math/color.h"

namespace engine {

class Canvas;
class RectTransform;

// Base of everything an interface canvas draws. A graphic with raycastTarget set catches pointer
// hits on its rectangle.
class Graphic : public Component {
 public:
  Color color = Color::white();
  bool raycastTarget = true;

  // The element's rectangle, added to the object when missing.
  RectTransform& rectTransform() const;
  // The nearest canvas at or above the object, if any.
  Canvas* canvas() const;
  // The colour as drawn: the alpha is multiplied by the canvas groups above.
  Color colorAsDrawn() const;

 protected:
  Graphic() : Component(false) {}
  void Awake() override;
};

}  // namespace engine
