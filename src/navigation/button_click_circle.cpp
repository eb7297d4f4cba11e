/*
 * Plays a ripple at the point of a button click. Start hooks OnPointerUp to the button's onClick;
 * a click then reads the finger, moves the image there and replays one tween sequence. The
 * sequence is built on the first click that has a finger position and kept for later ones.
 */
#include "navigation/button_click_circle.h"

#include <optional>

#include "engine/engine.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "platform/log.h"

namespace {

// The finger that pressed: the first touch of this frame, or the mouse when it was used.
std::optional<engine::Vector2> CurrentFinger(const engine::Input& input) {
  if (input.touchCount() > 0) return input.GetTouch(0).position;
  // The release frame counts too, because a click may arrive when the mouse button is no longer
  // held.
  if (input.GetMouseButton(0) || input.GetMouseButtonUp(0)) {
    const engine::Vector3 mouse = input.mousePosition();
    return engine::Vector2(mouse.x, mouse.y);
  }
  return std::nullopt;
}

}  // namespace

void ButtonClickCircle::Start() {
  imageTransform = GetComponent<engine::RectTransform>();
  clickImage = GetComponent<engine::Image>();
  if (auto* button = GetComponentInParent<engine::Button>())
    button->onClick.AddListener(this, &ButtonClickCircle::OnPointerUp);
}

void ButtonClickCircle::OnPointerUp() {
  const std::optional<engine::Vector2> finger = CurrentFinger(engine().input());
  if (!finger) return;
  MoveImage(*finger);
  if (!clickImage || !imageTransform) return;
  // Built once, so later changes to fadeTime or scaleMultiplier do not reach it.
  if (!effectSeq) {
    effectSeq = engine::MakeSequence(engine());
    // Alpha jumps to 1 in no time; by default the fade to 0 and the growth to 2 then share the
    // same 0.25 seconds.
    effectSeq->Append(engine::TweenAlpha(*clickImage, 1, 0))
        .Append(engine::TweenAlpha(*clickImage, 0, fadeTime))
        .Join(engine::TweenLocalScale(transform(), scaleMultiplier, fadeTime));
    effectSeq->SetAutoKill(false);
  }
  // Rewinding first lets a click during a running ripple start it afresh.
  effectSeq->Rewind();
  effectSeq->Play();
}

void ButtonClickCircle::MoveImage(engine::Vector2 newPosition) {
  if (!clickImage) {
    platform::Log::Warning("No image to move");
    return;
  }
  transform().SetPosition({newPosition.x, newPosition.y, transform().position().z});
}
