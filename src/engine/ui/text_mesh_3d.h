#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/ui/text_anchor.h"

namespace engine {

// A text placed in the 3D scene (not on a canvas); the text may carry rich-text mark-up.
class TextMesh3D : public Component {
 public:
  TextMesh3D() : Component(false) {}

  const std::string& text() const { return text_; }
  void SetText(std::string value) { text_ = std::move(value); }
  float fontSize = 36.f;
  Color color = Color::white();
  TextAnchor alignment = TextAnchor::MiddleCenter;

 private:
  std::string text_;
};

}  // namespace engine
