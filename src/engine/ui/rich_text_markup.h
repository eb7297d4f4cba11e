#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/text_run.h"

namespace engine {

// A link of a rich text: its id, its characters, and where they sit in the displayed text.
struct RichTextLink {
  std::string id;
  std::string text;
  int firstCharacterIndex = 0;
  int length = 0;

  friend bool operator==(const RichTextLink&, const RichTextLink&) = default;
};

struct ParsedRichText {
  std::u32string characters;  // the displayed text, mark-up removed
  std::vector<RichTextLink> links;
  std::vector<TextRun> runs;  // cover the displayed text from first to last character, in order
};

// Rich-text mark-up: tags are <name>, <name=value> or </name>, with a name of letters, digits and
// '-' that starts with a letter. Every tag is removed from the displayed text; <br> becomes a line
// break. <link="id"> (quotes optional, single or double) opens a link that </link> closes; a link
// still open at the next <link> or at the end of the text closes there. A '<' that starts no tag
// is shown as it is. Style tags nest and each closing tag ends the latest of its kind:
// <color=value> (see ParseRichTextColor), <b>, and <size=N> in points or <size=N%> of the text's
// size. A style tag whose value cannot be read is removed and changes nothing.
ParsedRichText ParseRichText(std::string_view markup);

}  // namespace engine
