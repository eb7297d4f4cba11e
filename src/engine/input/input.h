#pragma once

#include <bitset>
#include <string_view>
#include <vector>

#include "engine/input/key_code.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;
  Vector2 deltaPosition;
  double deltaTime = 0.0;
  int tapCount = 1;
  TouchPhase phase = TouchPhase::Began;
};

// Touch, mouse and key state for the current frame. The runner or a test feeds changes; they take
// effect at the start of the next frame, so "down" and "up" readings last exactly one frame.
class Input {
 public:
  // Readings.
  bool GetKey(KeyCode key) const { return held_[Index(key)]; }
  bool GetKeyDown(KeyCode key) const { return down_[Index(key)]; }
  bool GetKeyUp(KeyCode key) const { return up_[Index(key)]; }
  // The platform's back key arrives as the release of Escape.
  bool BackPressed() const { return GetKeyUp(KeyCode::Escape); }
  bool GetMouseButton(int button) const { return GetKey(MouseKey(button)); }
  bool GetMouseButtonDown(int button) const { return GetKeyDown(MouseKey(button)); }
  bool GetMouseButtonUp(int button) const { return GetKeyUp(MouseKey(button)); }
  Vector3 mousePosition() const { return Vector3(mouse_.x, mouse_.y, 0.f); }
  Vector2 mouseDelta() const { return mouseDelta_; }

  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& GetTouch(int index) const { return touches_.at(index); }
  const std::vector<Touch>& touches() const { return touches_; }

  // "Horizontal", "Vertical" (arrows or WASD, -1..1), "Mouse X", "Mouse Y" (mouse movement this
  // frame). Unknown names log an error and read 0.
  float GetAxis(std::string_view name) const;
  float GetAxisRaw(std::string_view name) const { return GetAxis(name); }
  // "Jump" (space), "Fire1" (left mouse button or left control).
  bool GetButton(std::string_view name) const;
  bool GetButtonDown(std::string_view name) const;
  bool GetButtonUp(std::string_view name) const;

  // Feeding.
  void PressKey(KeyCode key);
  void ReleaseKey(KeyCode key);
  void TapKey(KeyCode key);  // down this coming frame, up the one after
  void MoveMouse(Vector2 position);
  void BeginTouch(int fingerId, Vector2 position);
  void MoveTouch(int fingerId, Vector2 position);
  void EndTouch(int fingerId);

  // Frame loop only.
  void BeginFrame(double deltaTime);

 private:
  static constexpr std::size_t kKeys = static_cast<std::size_t>(KeyCode::Count);
  static std::size_t Index(KeyCode key) { return static_cast<std::size_t>(key); }
  static KeyCode MouseKey(int button);
  enum class Change { Press, Release, TouchBegin, TouchMove, TouchEnd, Mouse };
  struct Pending {
    Change change;
    KeyCode key = KeyCode::None;
    int finger = 0;
    Vector2 position;
  };
  bool ButtonState(std::string_view name, const std::bitset<kKeys>& state) const;

  std::bitset<kKeys> held_, down_, up_;
  std::vector<Pending> pending_;
  std::vector<KeyCode> releaseNextFrame_;
  std::vector<Touch> touches_;
  Vector2 mouse_;
  Vector2 mouseDelta_;
};

}  // namespace engine
