/*
 * Keeps the links found when mark-up is turned into displayed text and answers queries about them.
 * Each Display call replaces the whole list, so link indices hold only until the next one.
 */
#include "engine/ui/rich_text.h"

#include <string>

#include "engine/ui/rect_transform.h"
#include "platform/log.h"

namespace engine {

TextGraphic::Displayed RichText::Display(const std::string& text) {
  ParsedRichText parsed = ParseRichText(text);
  links_ = std::move(parsed.links);
  return {std::move(parsed.characters), std::move(parsed.runs)};
}

RichTextLink RichText::GetLinkInfo(int index) const {
  if (index < 0 || index >= linkCount()) {
    platform::Log::Error("Rich text '" + name() + "' has no link " + std::to_string(index) +
                         " (it has " + std::to_string(linkCount()) + ")");
    return {};
  }
  return links_[static_cast<std::size_t>(index)];
}

int RichText::FindIntersectingLink(Vector2 screenPoint) const {
  if (links_.empty()) return -1;
  // Texts may overflow their rectangle, so the characters are searched, not the rectangle.
  const auto local = rectTransform().ProjectToLocal(screenPoint);
  // An edge-on element gives no local point and so counts as no character. Layout and links both
  // index the displayed characters, which makes them comparable.
  const int character = local ? Layout().FindCharacter(*local) : -1;
  if (character < 0) return -1;
  for (std::size_t i = 0; i < links_.size(); ++i) {
    const RichTextLink& link = links_[i];
    // The range is half-open: first 4 and length 3 cover characters 4 to 6, and an empty link
    // never matches.
    if (character >= link.firstCharacterIndex && character < link.firstCharacterIndex + link.length)
      return static_cast<int>(i);
  }
  return -1;
}

}  // namespace engine
