/*
 * Splits a camera spec into its source and the options after the first '?'. Options are read from
 * left to right, a repeated one replacing the earlier value, and the first bad one ends the parse
 * with an error quoting the whole spec.
 */
#include "backends/camera/camera_spec.h"

#include <charconv>

namespace platform {
namespace {

// Accepts a number only when it uses up the whole text, so "30fps" fails as "0" and "-5" do. The
// negated comparison also refuses NaN, which from_chars can produce for a double.
template <class Number>
std::optional<Number> NumberOf(std::string_view text) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !(value > 0)) return std::nullopt;
  return value;
}

}  // namespace

Result<CameraSpec> ParseCameraSpec(std::string_view spec) {
  CameraSpec parsed;
  const std::size_t mark = spec.find('?');
  parsed.source = std::string(spec.substr(0, mark));
  if (mark == std::string_view::npos) return Result<CameraSpec>::Success(std::move(parsed));
  const auto fail = [&](const std::string& why) {
    return Result<CameraSpec>::Failure("camera " + std::string(spec) + ": " + why);
  };
  std::string_view rest = spec.substr(mark + 1);
  while (!rest.empty()) {
    const std::size_t amp = rest.find('&');
    const std::string_view option = rest.substr(0, amp);
    // From "size=1280x720&fps=30" the first round takes "size=1280x720" and leaves "fps=30", and
    // the second leaves nothing. A trailing '&' is harmless, but an empty option between two of
    // them is refused as unknown.
    rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
    const std::size_t equals = option.find('=');
    const std::string_view key = option.substr(0, equals);
    const std::string_view value =
        equals == std::string_view::npos ? std::string_view() : option.substr(equals + 1);
    // A bare flag: "front=1" has an equals sign and falls through to the unknown option error.
    if (key == "front" && equals == std::string_view::npos) {
      parsed.front = true;
    } else if (key == "size") {
      const std::size_t x = value.find('x');
      parsed.width = NumberOf<int>(value.substr(0, x));
      parsed.height =
          x == std::string_view::npos ? std::nullopt : NumberOf<int>(value.substr(x + 1));
      if (!parsed.width || !parsed.height)
        return fail("size '" + std::string(value) + "' is not WIDTHxHEIGHT, such as 1280x720");
    } else if (key == "fps") {
      parsed.fps = NumberOf<double>(value);
      if (!parsed.fps)
        return fail("fps '" + std::string(value) + "' is not a positive rate, such as 30");
    } else {
      return fail("unknown option '" + std::string(option) + "' (size=WxH, fps=N, front)");
    }
  }
  // Checked after the loop, once all options are known. Testing the width is enough, since width
  // and height are only accepted together.
  const bool webcam = parsed.source == "webcam" || parsed.source.starts_with("webcam:");
  if (!webcam && (parsed.width || parsed.fps))
    return fail("only a webcam is asked for a size and rate");
  return Result<CameraSpec>::Success(std::move(parsed));
}

}  // namespace platform
