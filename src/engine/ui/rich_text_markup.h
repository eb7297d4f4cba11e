#pragma once

#include <string>
#include <string_view>
#include <vector>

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
};

// Rich-text mark-up: tags are <name>, <name=value> or </name>, with a name of letters, digits and
// '-' that starts with a letter. Every tag is removed from the displayed text; <br> becomes a line
// break. <link="id"> (quotes optional, single or double) opens a link that </link> closes; a link
// still open at the next <link> or at the end of the text closes there. A '<' that starts no tag
// is shown as it is.
ParsedRichText ParseRichText(std::string_view markup);

}  // namespace engine
