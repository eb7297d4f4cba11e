#pragma once

#include <vector>

#include "engine/ui/rich_text_markup.h"
#include "engine/ui/text_graphic.h"

namespace engine {

// An interface text with rich-text mark-up (see ParseRichText); its links can be found under a
// screen point.
class RichText : public TextGraphic {
 public:
  const std::vector<RichTextLink>& links() const { return links_; }
  int linkCount() const { return static_cast<int>(links_.size()); }
  // The link at `index`; an empty link (and an error line) for an index out of range.
  RichTextLink GetLinkInfo(int index) const;
  // Index of the link with a character under the screen point, or -1. Valid for texts on
  // screen-space canvases, whose world units are screen pixels.
  int FindIntersectingLink(Vector2 screenPoint) const;

 protected:
  Displayed Display(const std::string& text) override;

 private:
  std::vector<RichTextLink> links_;
};

}  // namespace engine
