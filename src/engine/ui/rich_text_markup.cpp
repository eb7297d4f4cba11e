#include "engine/ui/rich_text_markup.h"

#include <cctype>
#include <optional>

#include "engine/ui/utf8.h"
#include "platform/ascii_case.h"

namespace engine {
namespace {

struct Tag {
  bool closing = false;
  std::string name;
  std::string value;
  std::size_t length = 0;  // bytes, '<' to '>' inclusive
};

bool IsNameCharacter(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-';
}

std::string Unquote(std::string_view value) {
  while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
  while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  return std::string(value);
}

// The tag that starts at `markup[0]` ('<'), if it is one.
std::optional<Tag> ReadTag(std::string_view markup) {
  const std::size_t close = markup.find('>');
  if (close == std::string_view::npos) return std::nullopt;
  std::string_view body = markup.substr(1, close - 1);
  Tag tag;
  tag.length = close + 1;
  if (!body.empty() && body.front() == '/') {
    tag.closing = true;
    body.remove_prefix(1);
  }
  if (body.empty() || std::isalpha(static_cast<unsigned char>(body.front())) == 0) return std::nullopt;
  std::size_t nameEnd = 0;
  while (nameEnd < body.size() && IsNameCharacter(body[nameEnd])) ++nameEnd;
  tag.name = std::string(body.substr(0, nameEnd));
  tag.name = platform::AsciiLower(tag.name);
  const std::string_view rest = body.substr(nameEnd);
  if (rest.empty()) return tag;
  if (tag.closing) return std::nullopt;
  if (rest.front() == '=') {
    tag.value = Unquote(rest.substr(1));
    return tag;
  }
  if (rest.front() == ' ') return tag;  // attributes are not used
  return std::nullopt;
}

}  // namespace

ParsedRichText ParseRichText(std::string_view markup) {
  ParsedRichText parsed;
  std::string displayed;  // UTF-8, decoded at the end
  std::optional<RichTextLink> open;
  std::size_t openStart = 0;  // byte offset of the open link in `displayed`

  auto closeLink = [&] {
    if (!open) return;
    const std::string_view linkText = std::string_view(displayed).substr(openStart);
    open->text = std::string(linkText);
    open->length = static_cast<int>(DecodeUtf8(linkText).size());
    parsed.links.push_back(std::move(*open));
    open.reset();
  };

  for (std::size_t i = 0; i < markup.size();) {
    if (markup[i] == '<') {
      if (auto tag = ReadTag(markup.substr(i))) {
        i += tag->length;
        if (tag->name == "br") {
          displayed.push_back('\n');
        } else if (tag->name == "link") {
          closeLink();
          if (!tag->closing) {
            open = RichTextLink{tag->value, {}, static_cast<int>(DecodeUtf8(displayed).size()), 0};
            openStart = displayed.size();
          }
        }
        continue;
      }
    }
    displayed.push_back(markup[i]);
    ++i;
  }
  closeLink();
  parsed.characters = DecodeUtf8(displayed);
  return parsed;
}

}  // namespace engine
