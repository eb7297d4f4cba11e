/*
 * Fits screen-covering canvases to the screen and finds the root of nested ones. FitToScreen does
 * the main work: it takes the scale factor from an enabled scaler, then sets the rectangle and
 * transform from it. SetScaleFactor only stores its value and marks the layout dirty, and enabling
 * or disabling adds or removes the canvas in UiSystem.
 */
#include "engine/ui/canvas.h"

#include <string>

#include "engine/core/transform.h"
#include "engine/engine.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "platform/log.h"

namespace engine {

void Canvas::SetScaleFactor(float value) {
  // The negated test also refuses NaN. Zero must stay out because FitToScreen divides by the
  // factor.
  if (!(value > 0.f)) {
    platform::Log::Warning("Canvas '" + name() + "' ignores the scale factor " +
                           std::to_string(value));
    return;
  }
  scaleFactor_ = value;
  engine().system<UiSystem>().MarkLayoutDirty();
}

bool Canvas::isRootCanvas() const {
  for (GameObject* o = gameObject().parent(); o; o = o->parent())
    if (o->GetComponent<Canvas>()) return false;
  return true;
}

// Climbs to the very top instead of stopping at the first canvas found, so the outermost one wins.
Canvas& Canvas::rootCanvas() {
  Canvas* root = this;
  for (GameObject* o = gameObject().parent(); o; o = o->parent())
    if (auto* c = o->GetComponent<Canvas>()) root = c;
  return *root;
}

bool Canvas::coversScreen() const { return renderMode != RenderMode::WorldSpace && isRootCanvas(); }

void Canvas::FitToScreen(Vector2 screenSize) {
  if (!coversScreen()) return;
  // Has to run before the size and scale below, which both use scaleFactor_.
  if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->enabled())
    scaleFactor_ = scaler->ScaleFactorFor(screenSize);
  RectTransform& rect = RectTransform::Of(gameObject());
  // Each setter runs only when its value differs, so a canvas already in place is left untouched.
  if (!(rect.anchorMin() == Vector2::zero())) rect.SetAnchorMin(Vector2::zero());
  if (!(rect.anchorMax() == Vector2::zero())) rect.SetAnchorMax(Vector2::zero());
  if (!(rect.pivot() == Vector2(0.5f, 0.5f))) rect.SetPivot(Vector2(0.5f, 0.5f));
  // A 1920 by 1080 screen at factor 2 gives a 960 by 540 rectangle; the local scale of 2 below
  // brings it back to full size.
  const Vector2 size = screenSize / scaleFactor_;
  if (!(rect.sizeDelta() == size)) rect.SetSizeDelta(size);
  // World units are screen pixels, wherever the canvas object hangs.
  Transform& t = transform();
  if (!(t.rotation() == Quaternion::identity())) t.SetRotation(Quaternion::identity());
  const Vector3 centre(screenSize * 0.5f, 0.f);
  if (!(t.position() == centre)) t.SetPosition(centre);
  const Vector3 scale(scaleFactor_, scaleFactor_, scaleFactor_);
  if (!(t.localScale() == scale)) t.SetLocalScale(scale);
}

void Canvas::ForceUpdateCanvases() {
  if (Engine* e = Engine::Current()) e->system<UiSystem>().ForceUpdateCanvases();
}

void Canvas::Awake() {
  RectTransform::Of(gameObject());
  const Screen& screen = engine().screen();
  FitToScreen(Vector2(static_cast<float>(screen.width()), static_cast<float>(screen.height())));
}

void Canvas::OnEnable() { engine().system<UiSystem>().AddCanvas(*this); }
void Canvas::OnDisable() { engine().system<UiSystem>().RemoveCanvas(*this); }

}  // namespace engine
