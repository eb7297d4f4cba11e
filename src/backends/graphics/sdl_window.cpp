/*
 * Opens an SDL window with an OpenGL ES 3 context and translates SDL's event queue into the
 * engine's own events. The constructor runs in a fixed order of video subsystem, GL attributes,
 * window and context, and stops at the first failure with the reason in error_. PollEvents drains
 * the queue on each call, using KeyName and Button to translate keys and mouse buttons and
 * flipping mouse rows to count from the bottom. SDL expects events to be polled on the thread that
 * started video.
 */
#include "backends/graphics/sdl_window.h"

namespace platform {
namespace {

// Gives the engine's name for a key, or an empty string for a key it has no name for, which
// PollEvents then drops. SDL key codes ignore Shift, so a letter has the same name whether or not
// Shift is held.
std::string KeyName(SDL_Keycode key) {
  switch (key) {
    case SDLK_ESCAPE:
      return "Escape";
    case SDLK_SPACE:
      return "Space";
    case SDLK_RETURN:
      return "Return";
    case SDLK_BACKSPACE:
      return "Backspace";
    case SDLK_TAB:
      return "Tab";
    case SDLK_LSHIFT:
      return "LeftShift";
    case SDLK_RSHIFT:
      return "RightShift";
    case SDLK_LCTRL:
      return "LeftControl";
    case SDLK_RCTRL:
      return "RightControl";
    case SDLK_LALT:
      return "LeftAlt";
    case SDLK_LEFT:
      return "LeftArrow";
    case SDLK_RIGHT:
      return "RightArrow";
    case SDLK_UP:
      return "UpArrow";
    case SDLK_DOWN:
      return "DownArrow";
    default:
      break;
  }
  // Letters have consecutive codes, so the offset from SDLK_a picks the capital: SDLK_c is 2 past
  // it and gives "C".
  if (key >= SDLK_a && key <= SDLK_z)
    return std::string(1, static_cast<char>('A' + (key - SDLK_a)));
  if (key >= SDLK_0 && key <= SDLK_9)
    return "Alpha" + std::string(1, static_cast<char>('0' + (key - SDLK_0)));
  // The function keys are consecutive too: SDLK_F5 is 4 past SDLK_F1, and 1 + 4 gives "F5".
  if (key >= SDLK_F1 && key <= SDLK_F12) return "F" + std::to_string(1 + key - SDLK_F1);
  return {};
}

// SDL numbers left, middle and right as 1, 2 and 3; here right is 1, middle is 2 and whatever
// remains, left included, is 0.
int Button(Uint8 button) {
  if (button == SDL_BUTTON_RIGHT) return 1;
  if (button == SDL_BUTTON_MIDDLE) return 2;
  return 0;
}

}  // namespace

SdlWindow::SdlWindow(const std::string& title, int width, int height) {
  // An EGL context on X11 too, so the same GL ES library serves the window and headless runs.
  SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error_ = std::string("SDL cannot start its video subsystem: ") + SDL_GetError();
    return;
  }
  // SDL reads these attributes when it creates the window and context, so they have to be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                             height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
  if (!window_) {
    error_ = std::string("SDL cannot open a window: ") + SDL_GetError();
    return;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    error_ = std::string("SDL cannot make an OpenGL ES 3 context: ") + SDL_GetError();
    // Without a context the window is of no use; clearing the pointer makes hasWindow() false and
    // keeps the destructor from destroying it twice.
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    return;
  }
  SDL_GL_MakeCurrent(window_, context_);
  // Frames are paced by the run, not by the display.
  SDL_GL_SetSwapInterval(0);
}

SdlWindow::~SdlWindow() {
  // The context goes before the window it was made for, and the video subsystem last.
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Measured in pixels, which can exceed the window's size on a high-density display. Gives 0 when
// there is no window.
int SdlWindow::drawableWidth() const {
  int width = 0, height = 0;
  if (window_) SDL_GL_GetDrawableSize(window_, &width, &height);
  return width;
}

int SdlWindow::drawableHeight() const {
  int width = 0, height = 0;
  if (window_) SDL_GL_GetDrawableSize(window_, &width, &height);
  return height;
}

void SdlWindow::SwapBuffers() {
  if (window_) SDL_GL_SwapWindow(window_);
}

std::vector<WindowEvent> SdlWindow::PollEvents() {
  std::vector<WindowEvent> events;
  int width = 0, height = 0;
  // Mouse positions come in window coordinates, so the flip needs the window's height and not the
  // drawable one.
  SDL_GetWindowSize(window_, &width, &height);
  // SDL counts rows from the top; the engine from the bottom.
  auto at = [height](WindowEvent::Kind kind, int x, int y) {
    WindowEvent event;
    event.kind = kind;
    event.x = static_cast<float>(x);
    // In a window 720 high, SDL's top row 0 becomes 719 and its bottom row 719 becomes 0.
    event.y = static_cast<float>(height - 1 - y);
    return event;
  };
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_QUIT:
        events.push_back({.kind = WindowEvent::Kind::Close});
        break;
      case SDL_MOUSEMOTION:
        events.push_back(at(WindowEvent::Kind::MouseMove, event.motion.x, event.motion.y));
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        auto made = at(event.type == SDL_MOUSEBUTTONDOWN ? WindowEvent::Kind::MouseDown
                                                         : WindowEvent::Kind::MouseUp,
                       event.button.x, event.button.y);
        made.button = Button(event.button.button);
        events.push_back(made);
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        // Holding a key makes SDL send repeated key-down events; only the first press is passed
        // on.
        if (event.key.repeat) break;
        if (std::string key = KeyName(event.key.keysym.sym); !key.empty())
          events.push_back({.kind = event.type == SDL_KEYDOWN ? WindowEvent::Kind::KeyDown
                                                              : WindowEvent::Kind::KeyUp,
                            .key = key});
        break;
      case SDL_WINDOWEVENT:
        // SDL sends this for resizes made by the user and by the program alike. The sizes are in
        // window coordinates, not drawable pixels.
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          events.push_back({.kind = WindowEvent::Kind::Resize,
                            .width = event.window.data1,
                            .height = event.window.data2});
        else if (event.window.event == SDL_WINDOWEVENT_CLOSE)
          events.push_back({.kind = WindowEvent::Kind::Close});
        break;
      default:
        break;
    }
  }
  return events;
}

}  // namespace platform
