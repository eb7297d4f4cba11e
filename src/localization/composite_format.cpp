#include "localization/composite_format.h"

#include <cctype>
#include <cstddef>

namespace {

// No screen shows more: wider alignments and longer results are refused, so that a language file
// of a few kilobytes cannot format to gigabytes.
constexpr std::size_t kMaxWidth = 1000;
constexpr std::size_t kMaxFormattedLength = 65536;

// Reads the item that starts after a "{" at `pos` and appends its text to `out`; leaves `pos`
// after the closing "}". False when the item is malformed.
class ItemReader {
 public:
  ItemReader(std::string_view format, std::size_t& pos) : format_(format), pos_(pos) {}

  bool Read(const std::array<std::string, 4>& arguments, std::string& out) {
    std::size_t index = 0;
    if (!ReadNumber(index) || index >= arguments.size()) return false;
    SkipSpaces();
    long width = 0;
    if (Peek() == ',') {
      ++pos_;
      SkipSpaces();
      const bool leftAligned = Peek() == '-';
      if (leftAligned) ++pos_;
      std::size_t magnitude = 0;
      if (!ReadNumber(magnitude) || magnitude > kMaxWidth) return false;
      width = leftAligned ? -static_cast<long>(magnitude) : static_cast<long>(magnitude);
      SkipSpaces();
    }
    if (Peek() == ':') {
      // The format part means nothing to text; it only has to end where the item ends.
      while (pos_ < format_.size() && format_[pos_] != '}') {
        if (format_[pos_] == '{') return false;
        ++pos_;
      }
    }
    if (Peek() != '}') return false;
    ++pos_;
    return Append(arguments[index], width, out);
  }

 private:
  char Peek() const { return pos_ < format_.size() ? format_[pos_] : '\0'; }
  void SkipSpaces() {
    while (Peek() == ' ') ++pos_;
  }
  bool ReadNumber(std::size_t& value) {
    const std::size_t start = pos_;
    value = 0;
    // Far beyond any index or width a text needs, and far below an overflow.
    constexpr std::size_t kLimit = 1'000'000;
    while (std::isdigit(static_cast<unsigned char>(Peek()))) {
      value = value * 10 + static_cast<std::size_t>(Peek() - '0');
      if (value >= kLimit) return false;
      ++pos_;
    }
    return pos_ > start;
  }
  static bool Append(const std::string& argument, long width, std::string& out) {
    const std::size_t wanted = static_cast<std::size_t>(width < 0 ? -width : width);
    const std::size_t padding = wanted > argument.size() ? wanted - argument.size() : 0;
    if (out.size() + padding + argument.size() > kMaxFormattedLength) return false;
    if (width > 0) out.append(padding, ' ');
    out += argument;
    if (width < 0) out.append(padding, ' ');
    return true;
  }

  std::string_view format_;
  std::size_t& pos_;
};

}  // namespace

std::optional<std::string> FormatComposite(std::string_view format,
                                           const std::array<std::string, 4>& arguments) {
  std::string out;
  if (format.size() > kMaxFormattedLength) return std::nullopt;
  out.reserve(format.size());
  std::size_t pos = 0;
  while (pos < format.size()) {
    const char c = format[pos++];
    const bool doubled = pos < format.size() && format[pos] == c;
    if (c == '}') {
      if (!doubled) return std::nullopt;
      ++pos;
      out += '}';
    } else if (c == '{') {
      if (doubled) {
        ++pos;
        out += '{';
      } else if (!ItemReader(format, pos).Read(arguments, out)) {
        return std::nullopt;
      }
    } else {
      out += c;
    }
  }
  return out;
}
