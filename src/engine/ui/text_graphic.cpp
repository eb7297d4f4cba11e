/*
 * Holds an interface text with its style and lays it out on demand. Setting the text runs Display
 * once and stores the resulting characters and runs, which Layout and preferredSize later hand to
 * TextLayout together with the style. The setters all end in StyleChanged, which marks the UI
 * system's layout dirty even when the new value equals the old. No layout is stored here, so each
 * Layout call measures the text again.
 */
#include "engine/ui/text_graphic.h"

#include "engine/engine.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine {

void TextGraphic::SetText(std::string value) {
  text_ = std::move(value);
  Displayed displayed = Display(text_);
  characters_ = std::move(displayed.characters);
  runs_ = std::move(displayed.runs);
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

void TextGraphic::SetBestFit(bool value) {
  style_.bestFit = value;
  StyleChanged();
}

void TextGraphic::SetMinFontSize(float value) {
  style_.minFontSize = value;
  StyleChanged();
}

void TextGraphic::SetMaxFontSize(float value) {
  style_.maxFontSize = value;
  StyleChanged();
}

void TextGraphic::SetVerticalOverflow(VerticalOverflow value) {
  style_.verticalOverflow = value;
  StyleChanged();
}

void TextGraphic::SetDirectionalAlignment(bool value) {
  style_.directionalAlignment = value;
  StyleChanged();
}

void TextGraphic::StyleChanged() { engine().system<UiSystem>().MarkLayoutDirty(); }

const platform::FontService* TextGraphic::fonts() const { return engine().services().fonts; }

TextLayout TextGraphic::Layout() const {
  return TextLayout(characters_, runs_, style_, rectTransform().rect(), fonts());
}

float TextGraphic::preferredSize(RectAxis axis) const {
  if (axis == RectAxis::Horizontal)
    return TextLayout::PreferredWidth(characters_, style_, runs_, fonts());
  // The height depends on where lines wrap, so it is taken at the rectangle's current width; the
  // width must be settled before this answer is used.
  return TextLayout::PreferredHeight(characters_, style_, rectTransform().rect().width, runs_,
                                     fonts());
}

}  // namespace engine
