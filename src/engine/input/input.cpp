/*
 * Turns input that arrives at arbitrary moments into a state that holds still for a whole frame.
 * The feeding calls only queue changes; BeginFrame clears the one-frame flags and deltas, then
 * applies the queue in order to the key bits, the pointer and the touches. Axis and button queries
 * read the result, so a change fed during a frame shows up in the next one.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/log.h"

namespace engine {

KeyCode Input::MouseKey(int button) {
  switch (button) {
    case 0:
      return KeyCode::Mouse0;
    case 1:
      return KeyCode::Mouse1;
    case 2:
      return KeyCode::Mouse2;
    default:
      return KeyCode::None;
  }
}

float Input::GetAxis(std::string_view name) const {
  // Keys for the same direction count once and opposite ones cancel: D with RightArrow gives 1, D
  // with A gives 0.
  auto pair = [this](KeyCode plusA, KeyCode plusB, KeyCode minusA, KeyCode minusB) {
    float v = 0.f;
    if (GetKey(plusA) || GetKey(plusB)) v += 1.f;
    if (GetKey(minusA) || GetKey(minusB)) v -= 1.f;
    return v;
  };
  if (name == "Horizontal")
    return pair(KeyCode::RightArrow, KeyCode::D, KeyCode::LeftArrow, KeyCode::A);
  if (name == "Vertical") return pair(KeyCode::UpArrow, KeyCode::W, KeyCode::DownArrow, KeyCode::S);
  // Mouse axes read the movement in pixels scaled like a desktop pointer sensitivity.
  if (name == "Mouse X") return mouseDelta_.x * 0.1f;
  if (name == "Mouse Y") return mouseDelta_.y * 0.1f;
  platform::Log::Error("Input axis '" + std::string(name) + "' is not set up");
  return 0.f;
}

bool Input::ButtonState(std::string_view name, const std::bitset<kKeys>& state) const {
  if (name == "Jump") return state[Index(KeyCode::Space)];
  // Each key is tested by itself, so with GetButtonDown, pressing LeftControl while Mouse0 is
  // already held reports a new press.
  if (name == "Fire1") return state[Index(KeyCode::Mouse0)] || state[Index(KeyCode::LeftControl)];
  platform::Log::Error("Input button '" + std::string(name) + "' is not set up");
  return false;
}

bool Input::GetButton(std::string_view name) const { return ButtonState(name, held_); }
bool Input::GetButtonDown(std::string_view name) const { return ButtonState(name, down_); }
bool Input::GetButtonUp(std::string_view name) const { return ButtonState(name, up_); }

void Input::PressKey(KeyCode key) { pending_.push_back({Change::Press, key}); }
void Input::ReleaseKey(KeyCode key) { pending_.push_back({Change::Release, key}); }
void Input::TapKey(KeyCode key) {
  PressKey(key);
  // Kept apart from the pending queue: a release applied together with the press would leave the
  // key never held in any frame.
  releaseNextFrame_.push_back(key);
}
void Input::MoveMouse(Vector2 position) { pending_.push_back({Change::Mouse, {}, 0, position}); }
void Input::BeginTouch(int fingerId, Vector2 position) {
  pending_.push_back({Change::TouchBegin, {}, fingerId, position});
}
void Input::MoveTouch(int fingerId, Vector2 position) {
  pending_.push_back({Change::TouchMove, {}, fingerId, position});
}
void Input::EndTouch(int fingerId) { pending_.push_back({Change::TouchEnd, {}, fingerId, {}}); }

void Input::BeginFrame(double deltaTime) {
  down_.reset();
  up_.reset();
  mouseDelta_ = Vector2();

  // Ended touches leave; the rest become stationary until moved again.
  std::erase_if(touches_, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (auto& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = Vector2();
    t.deltaTime = deltaTime;
  }

  auto pending = std::move(pending_);
  // A moved-from vector has unspecified contents, so it is cleared before new input is queued.
  pending_.clear();
  // The list is swapped out first because the loop may put keys back. At this point held_ still
  // shows the previous frame: a key tapped before frame 1 is not held yet and waits, then frame 2
  // finds it held and queues the release.
  for (KeyCode key : std::exchange(releaseNextFrame_, {})) {
    // Released a frame after its press was applied.
    if (held_[Index(key)]) {
      pending.push_back({Change::Release, key});
    } else {
      releaseNextFrame_.push_back(key);
    }
  }

  for (const auto& p : pending) {
    // Searched again for each change, since an earlier one in the same queue may have added the
    // touch or moved the storage.
    auto touch = std::find_if(touches_.begin(), touches_.end(),
                              [&](const Touch& t) { return t.fingerId == p.finger; });
    switch (p.change) {
      case Change::Press:
        // Repeated presses of a held key do not count as new ones.
        if (!held_[Index(p.key)]) down_[Index(p.key)] = true;
        held_[Index(p.key)] = true;
        break;
      case Change::Release:
        // A press and release within one queue sets both the down and up bits, so the short press
        // is seen although held_ ends false.
        if (held_[Index(p.key)]) up_[Index(p.key)] = true;
        held_[Index(p.key)] = false;
        break;
      case Change::Mouse:
        // Moves add up over the frame: from (0, 0) to (3, 0) and on to (5, 0) gives a delta of (5,
        // 0).
        mouseDelta_ = mouseDelta_ + (p.position - mouse_);
        mouse_ = p.position;
        break;
      case Change::TouchBegin:
        if (touch == touches_.end())
          touches_.push_back(
              Touch{p.finger, p.position, Vector2(), deltaTime, 1, TouchPhase::Began});
        break;
      case Change::TouchMove:
        if (touch != touches_.end()) {
          touch->deltaPosition = touch->deltaPosition + (p.position - touch->position);
          touch->position = p.position;
          // A touch that begins and moves in the same frame stays Began, so its start is not
          // missed; the movement still shows in deltaPosition.
          if (touch->phase != TouchPhase::Began) touch->phase = TouchPhase::Moved;
        }
        break;
      case Change::TouchEnd:
        // The touch stays listed as Ended for this frame, so readers can notice it; the next
        // BeginFrame removes it.
        if (touch != touches_.end()) touch->phase = TouchPhase::Ended;
        break;
    }
  }
}

}  // namespace engine
