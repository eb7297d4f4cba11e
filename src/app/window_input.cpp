/*
 * Replays a batch of window events on the engine's input and screen in the order they came, so
 * each one sees the key state left by those before it. Key names and button numbers are first
 * turned into the engine's key codes, and a name without a code is dropped. The left button drives
 * the mouse and the touches together, while the other buttons drive only the mouse. Closing the
 * window changes nothing in the engine and is only reported through the return value.
 */
#include "app/window_input.h"

#include <array>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace app {
namespace {

using engine::KeyCode;
using Kind = platform::WindowEvent::Kind;

// Looks the name up in the table first, then works out letters, digits and function keys from
// their place in the enumeration. "Alpha7" becomes Alpha0 + 7, and a name that fits nowhere gives
// an empty optional.
std::optional<KeyCode> KeyNamed(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, KeyCode>, 14> kNamed{{
      {"Escape", KeyCode::Escape},
      {"Space", KeyCode::Space},
      {"Return", KeyCode::Return},
      {"Backspace", KeyCode::Backspace},
      {"Tab", KeyCode::Tab},
      {"LeftShift", KeyCode::LeftShift},
      {"RightShift", KeyCode::RightShift},
      {"LeftControl", KeyCode::LeftControl},
      {"RightControl", KeyCode::RightControl},
      {"LeftAlt", KeyCode::LeftAlt},
      {"LeftArrow", KeyCode::LeftArrow},
      {"RightArrow", KeyCode::RightArrow},
      {"UpArrow", KeyCode::UpArrow},
      {"DownArrow", KeyCode::DownArrow},
  }};
  for (const auto& [known, key] : kNamed)
    if (known == name) return key;
  // The enumerators run A..Z, Alpha0..Alpha9 and F1..F12 in order.
  if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z')
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (name[0] - 'A'));
  if (name.size() == 6 && name.starts_with("Alpha") && name[5] >= '0' && name[5] <= '9')
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (name[5] - '0'));
  // The digits are copied to a std::string because a string_view need not end in a null, which
  // atoi needs. "F12" gives 12 and so F1 + 11; text that is no number gives 0, which the range
  // check turns away.
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
    const int number = std::atoi(std::string(name.substr(1)).c_str());
    if (number >= 1 && number <= 12)
      return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + number - 1);
  }
  return std::nullopt;
}

// Relies on the mouse key codes following Mouse0 without gaps, and does no range check of its own.
KeyCode MouseButton(int button) {
  return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button);
}

}  // namespace

// A square screen counts as portrait, since only a width greater than the height gives landscape.
void ResizeScreen(engine::Screen& screen, int width, int height) {
  screen.SetResolution(width, height);
  screen.SetDeviceOrientation(width > height ? engine::DeviceOrientation::LandscapeLeft
                                             : engine::DeviceOrientation::Portrait);
}

bool FeedWindowEvents(const std::vector<platform::WindowEvent>& events, engine::Engine& engine) {
  engine::Input& input = engine.input();
  bool open = true;
  const engine::Vector2 second(kSecondFingerOffset, 0.0f);
  for (const platform::WindowEvent& event : events) {
    const engine::Vector2 position(event.x, event.y);
    switch (event.kind) {
      case Kind::MouseMove:
        // The mouse is moved before any press or release, so a click lands where the event
        // happened and not at the last move.
        input.MoveMouse(position);
        // Ignored for a finger that is not down.
        input.MoveTouch(0, position);
        input.MoveTouch(1, position + second);
        break;
      case Kind::MouseDown:
        input.MoveMouse(position);
        input.PressKey(MouseButton(event.button));
        if (event.button == 0) {
          input.BeginTouch(0, position);
          // Shift is looked at only at the moment of the press. Letting go of it during a drag
          // keeps the second finger down until the button is released.
          if (input.GetKey(KeyCode::LeftShift) || input.GetKey(KeyCode::RightShift))
            input.BeginTouch(1, position + second);
        }
        break;
      case Kind::MouseUp:
        input.MoveMouse(position);
        input.ReleaseKey(MouseButton(event.button));
        if (event.button == 0) {
          // Both fingers are brought to the release point before they are lifted, so a gesture
          // ends where the mouse did.
          input.MoveTouch(0, position);
          input.MoveTouch(1, position + second);
          input.EndTouch(0);
          input.EndTouch(1);
        }
        break;
      case Kind::KeyDown:
      case Kind::KeyUp:
        if (const auto key = KeyNamed(event.key)) {
          if (event.kind == Kind::KeyDown)
            input.PressKey(*key);
          else
            input.ReleaseKey(*key);
        }
        break;
      case Kind::Resize:
        // A size with a zero side is skipped, so the screen keeps its last usable size.
        if (event.width > 0 && event.height > 0)
          ResizeScreen(engine.screen(), event.width, event.height);
        break;
      case Kind::Close:
        // The loop goes on, so events queued behind the close still reach the engine.
        open = false;
        break;
    }
  }
  return open;
}

}  // namespace app
