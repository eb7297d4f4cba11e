/*
 * Scans mark-up once from start to end and splits it into displayed text, links and style runs.
 * ReadTag decides whether a '<' begins a tag, StyleStack holds the styles in force, and
 * ParseRichText sends each tag to the links, the styles or, for a line break, the text. The
 * displayed text grows as UTF-8 while positions are noted as byte offsets; these are converted by
 * decoding, so the indices handed out count characters and not bytes.
 */
#include "engine/ui/rich_text_markup.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

#include "engine/ui/rich_text_color.h"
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
  // Only a matching pair is removed, and spaces inside it stay. The size check keeps a lone quote
  // from serving as both ends.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  return std::string(value);
}

// The tag that starts at `markup[0]` ('<'), if it is one.
std::optional<Tag> ReadTag(std::string_view markup) {
  // The first '>' ends the tag even within quotes, so a value cannot contain one.
  const std::size_t close = markup.find('>');
  if (close == std::string_view::npos) return std::nullopt;
  std::string_view body = markup.substr(1, close - 1);
  Tag tag;
  tag.length = close + 1;
  if (!body.empty() && body.front() == '/') {
    tag.closing = true;
    body.remove_prefix(1);
  }
  if (body.empty() || std::isalpha(static_cast<unsigned char>(body.front())) == 0)
    return std::nullopt;
  std::size_t nameEnd = 0;
  while (nameEnd < body.size() && IsNameCharacter(body[nameEnd])) ++nameEnd;
  tag.name = std::string(body.substr(0, nameEnd));
  tag.name = platform::AsciiLower(tag.name);
  const std::string_view rest = body.substr(nameEnd);
  if (rest.empty()) return tag;
  // A closing tag must end right after its name: "</b >" is shown as text.
  if (tag.closing) return std::nullopt;
  if (rest.front() == '=') {
    tag.value = Unquote(rest.substr(1));
    return tag;
  }
  if (rest.front() == ' ') return tag;  // attributes are not used
  return std::nullopt;
}

std::optional<RunSize> ParseSize(std::string_view value) {
  const bool percent = !value.empty() && value.back() == '%';
  if (percent) value.remove_suffix(1);
  float number = 0.f;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
  // The whole value must be a number above zero: "12px" is refused, while "150%" becomes 1.5 with
  // the relative flag set.
  if (error != std::errc() || end != value.data() + value.size() || number <= 0.f)
    return std::nullopt;
  return percent ? RunSize{number / 100.f, true} : RunSize{number, false};
}

// The style tags open at the current point of the mark-up, innermost last.
class StyleStack {
 public:
  // Tags other than style tags change nothing.
  void Apply(const Tag& tag) {
    if (tag.name == "color") {
      Update(colors_, tag.closing ? std::nullopt : ParseRichTextColor(tag.value), tag.closing);
    } else if (tag.name == "size") {
      Update(sizes_, tag.closing ? std::nullopt : ParseSize(tag.value), tag.closing);
    } else if (tag.name == "b") {
      // Bold has no value to remember, so a depth is enough. Stopping at zero keeps a stray
      // closing tag from cancelling a later opening one.
      bold_ = tag.closing ? std::max(0, bold_ - 1) : bold_ + 1;
    }
  }

  // Colour, size and bold are tracked apart, so tags of different kinds may close in any order.
  TextRun Current() const {
    TextRun run;
    if (!colors_.empty()) run.color = colors_.back();
    run.bold = bold_ > 0;
    if (!sizes_.empty()) run.size = sizes_.back();
    return run;
  }

 private:
  template <class T>
  static void Update(std::vector<T>& stack, std::optional<T> opened, bool closing) {
    if (closing) {
      if (!stack.empty()) stack.pop_back();
    } else if (opened) {
      stack.push_back(*opened);
    }
  }

  std::vector<Color> colors_;
  std::vector<RunSize> sizes_;
  int bold_ = 0;
};

}  // namespace

ParsedRichText ParseRichText(std::string_view markup) {
  ParsedRichText parsed;
  std::string displayed;  // UTF-8, decoded at the end
  std::optional<RichTextLink> open;
  std::size_t openStart = 0;  // byte offset of the open link in `displayed`
  StyleStack styles;
  std::vector<std::size_t> runStarts;  // byte offsets in `displayed`, one per run

  // Does nothing when no link is open, which lets a stray closing tag and the end of the text call
  // it freely.
  auto closeLink = [&] {
    if (!open) return;
    const std::string_view linkText = std::string_view(displayed).substr(openStart);
    open->text = std::string(linkText);
    open->length = static_cast<int>(DecodeUtf8(linkText).size());
    parsed.links.push_back(std::move(*open));
    open.reset();
  };
  auto show = [&](char c) {
    const TextRun style = styles.Current();
    // Styles are compared only when something is shown, so tags with no text between them leave no
    // empty run. The start offset is noted before the byte is added.
    if (parsed.runs.empty() || !parsed.runs.back().SameStyle(style)) {
      parsed.runs.push_back(style);
      runStarts.push_back(displayed.size());
    }
    displayed.push_back(c);
  };

  for (std::size_t i = 0; i < markup.size();) {
    if (markup[i] == '<') {
      if (auto tag = ReadTag(markup.substr(i))) {
        i += tag->length;
        if (tag->name == "br") {
          show('\n');
        } else if (tag->name == "link") {
          // Closing first means links never nest: a new link ends the one before it.
          closeLink();
          if (!tag->closing) {
            open = RichTextLink{tag->value, {}, static_cast<int>(DecodeUtf8(displayed).size()), 0};
            openStart = displayed.size();
          }
        } else {
          styles.Apply(*tag);
        }
        continue;
      }
    }
    // A '<' that begins no tag is shown alone and scanning goes on at the next byte, so a real tag
    // may still follow it.
    show(markup[i]);
    ++i;
  }
  closeLink();
  parsed.characters = DecodeUtf8(displayed);
  // Runs were cut at byte offsets; a run never starts inside a character since tags sit between
  // characters.
  for (std::size_t r = 0; r < parsed.runs.size(); ++r) {
    // Each run ends where the next starts, the last at the end of the text. For "é<b>x</b>" the
    // starts are bytes 0 and 2, so the second run gets character index 1 and length 1.
    const std::size_t end = r + 1 < runStarts.size() ? runStarts[r + 1] : displayed.size();
    parsed.runs[r].firstCharacterIndex =
        static_cast<int>(DecodeUtf8(std::string_view(displayed).substr(0, runStarts[r])).size());
    parsed.runs[r].length = static_cast<int>(
        DecodeUtf8(std::string_view(displayed).substr(runStarts[r], end - runStarts[r])).size());
  }
  return parsed;
}

}  // namespace engine
