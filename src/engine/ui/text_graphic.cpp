#include "engine/ui/text_graphic.h"

#include "engine/engine.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine {

void TextGraphic::SetText(std::string value) {
  text_ = std::move(value);
  characters_ = Display(text_);
  StyleChanged();
}

void TextGraphic::SetFontSize(float value) {
  style_.fontSize = value;
  StyleChanged();
}

void TextGraphic::SetAlignment(TextAnchor value) {
  style_.alignment = value;
  StyleChanged();
}

void TextGraphic::SetLineSpacing(float value) {
  style_.lineSpacing = value;
  StyleChanged();
}

void TextGraphic::SetWordWrap(bool value) {
  style_.wordWrap = value;
  StyleChanged();
}

void TextGraphic::StyleChanged() { engine().system<UiSystem>().MarkLayoutDirty(); }

TextLayout TextGraphic::Layout() const { return TextLayout(characters_, style_, rectTransform().rect()); }

float TextGraphic::preferredSize(RectAxis axis) const {
  if (axis == RectAxis::Horizontal) return TextLayout::PreferredWidth(characters_, style_);
  return TextLayout::PreferredHeight(characters_, style_, rectTransform().rect().width);
}

}  // namespace engine
