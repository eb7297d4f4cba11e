#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/font.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_interfaces.h"
#include "engine/ui/text_layout.h"

namespace engine {

// What plain and rich interface texts share: the text, its style, and the sizes automatic layout
// reads from it (after the model of TextLayout; the minimum is 0 and the text is not flexible).
class TextGraphic : public Graphic, public LayoutSource {
 public:
  const std::string& text() const { return text_; }
  void SetText(std::string value);
  float fontSize() const { return style_.fontSize; }
  void SetFontSize(float value);
  TextAnchor alignment() const { return style_.alignment; }
  void SetAlignment(TextAnchor value);
  float lineSpacing() const { return style_.lineSpacing; }
  void SetLineSpacing(float value);
  bool wordWrap() const { return style_.wordWrap; }
  void SetWordWrap(bool value);
  bool bestFit() const { return style_.bestFit; }
  void SetBestFit(bool value);
  float minFontSize() const { return style_.minFontSize; }
  void SetMinFontSize(float value);
  float maxFontSize() const { return style_.maxFontSize; }
  void SetMaxFontSize(float value);
  VerticalOverflow verticalOverflow() const { return style_.verticalOverflow; }
  void SetVerticalOverflow(VerticalOverflow value);
  bool directionalAlignment() const { return style_.directionalAlignment; }
  void SetDirectionalAlignment(bool value);
  const TextStyle& style() const { return style_; }
  // The font the text is drawn in; none: the renderer's default font.
  std::shared_ptr<Font> font;

  // The characters as drawn.
  const std::u32string& displayedCharacters() const { return characters_; }
  // The styles of the displayed characters, in order.
  const std::vector<TextRun>& runs() const { return runs_; }
  // The displayed characters laid out in the element's rectangle (in its own space), with the
  // engine's font service when it has one.
  TextLayout Layout() const;

  float minSize(RectAxis) const override { return 0.f; }
  float preferredSize(RectAxis axis) const override;

 protected:
  TextGraphic() = default;

  struct Displayed {
    std::u32string characters;
    std::vector<TextRun> runs;
  };
  // Turns the text into the characters drawn and their styles.
  virtual Displayed Display(const std::string& text) = 0;

 private:
  void StyleChanged();
  const platform::FontService* fonts() const;

  std::string text_;
  std::u32string characters_;
  std::vector<TextRun> runs_;
  TextStyle style_;
};

}  // namespace engine
