/*
 * Builds ready-made tweens. Each factory for a component hands Start a getter and a setter for one
 * property; Start wraps them in a Tweener, ties it to the component and adds it to the engine's
 * TweenSystem. TweenFloat and MakeSequence add theirs without a target.
 */
#include "engine/tween/tweens.h"

#include "engine/core/transform.h"
#include "engine/engine.h"
#include "engine/tween/tween_system.h"
#include "engine/tween/tweener.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

// The getter and setter hold the component by reference, so the tween must be tied to that same
// component: the target check made before each step is what stops them being called once it is
// destroyed. T is named by the callers, as it can't be deduced from a lambda.
template <class T>
std::shared_ptr<Tween> Start(Component& target, std::function<T()> getter,
                             std::function<void(T)> setter, T end, float duration) {
  auto tween = std::make_shared<Tweener<T>>(std::move(getter), std::move(setter), end, duration);
  tween->SetTarget(&target);
  target.engine().system<TweenSystem>().Add(tween);
  return tween;
}

}  // namespace

// SetAlpha clamps to [0, 1], so an ease that overshoots levels off at the limit.
std::shared_ptr<Tween> TweenAlpha(CanvasGroup& group, float alpha, float duration) {
  return Start<float>(
      group, [&group] { return group.alpha(); }, [&group](float a) { group.SetAlpha(a); }, alpha,
      duration);
}

// Writes the field directly, so an overshooting ease can take alpha outside [0, 1].
std::shared_ptr<Tween> TweenAlpha(Graphic& graphic, float alpha, float duration) {
  return Start<float>(
      graphic, [&graphic] { return graphic.color.a; }, [&graphic](float a) { graphic.color.a = a; },
      alpha, duration);
}

// Writes the whole colour, alpha included, so an alpha tween running on the same graphic competes
// with it and the later one in the list wins each frame.
std::shared_ptr<Tween> TweenColor(Graphic& graphic, const Color& color, float duration) {
  return Start<Color>(
      graphic, [&graphic] { return graphic.color; }, [&graphic](Color c) { graphic.color = c; },
      color, duration);
}

std::shared_ptr<Tween> TweenAnchoredPosition(RectTransform& rect, Vector2 position,
                                             float duration) {
  return Start<Vector2>(
      rect, [&rect] { return rect.anchoredPosition(); },
      [&rect](Vector2 p) { rect.SetAnchoredPosition(p); }, position, duration);
}

// The setter reads y afresh at each write, so an X and a Y tween can run on one rect together.
std::shared_ptr<Tween> TweenAnchoredPositionX(RectTransform& rect, float x, float duration) {
  return Start<float>(
      rect, [&rect] { return rect.anchoredPosition().x; },
      [&rect](float v) { rect.SetAnchoredPosition(Vector2(v, rect.anchoredPosition().y)); }, x,
      duration);
}

std::shared_ptr<Tween> TweenAnchoredPositionY(RectTransform& rect, float y, float duration) {
  return Start<float>(
      rect, [&rect] { return rect.anchoredPosition().y; },
      [&rect](float v) { rect.SetAnchoredPosition(Vector2(rect.anchoredPosition().x, v)); }, y,
      duration);
}

std::shared_ptr<Tween> TweenLocalScale(Transform& transform, const Vector3& scale, float duration) {
  return Start<Vector3>(
      transform, [&transform] { return transform.localScale(); },
      [&transform](Vector3 s) { transform.SetLocalScale(s); }, scale, duration);
}

std::shared_ptr<Tween> TweenLocalScale(Transform& transform, float uniformScale, float duration) {
  return TweenLocalScale(transform, Vector3(uniformScale, uniformScale, uniformScale), duration);
}

// Each step writes a world position, so a parent that moves meanwhile doesn't shift the path.
std::shared_ptr<Tween> TweenPosition(Transform& transform, const Vector3& position,
                                     float duration) {
  return Start<Vector3>(
      transform, [&transform] { return transform.position(); },
      [&transform](Vector3 p) { transform.SetPosition(p); }, position, duration);
}

std::shared_ptr<Tween> TweenLocalPosition(Transform& transform, const Vector3& position,
                                          float duration) {
  return Start<Vector3>(
      transform, [&transform] { return transform.localPosition(); },
      [&transform](Vector3 p) { transform.SetLocalPosition(p); }, position, duration);
}

// With no target set, TargetsAlive stays true: whatever the two functions reach must outlive the
// tween, or be given to SetTarget.
std::shared_ptr<Tween> TweenFloat(Engine& engine, std::function<float()> getter,
                                  std::function<void(float)> setter, float end, float duration) {
  auto tween =
      std::make_shared<Tweener<float>>(std::move(getter), std::move(setter), end, duration);
  engine.system<TweenSystem>().Add(tween);
  return tween;
}

// An empty sequence has length 0, so its first update would complete it and, with auto-kill on,
// kill it.
std::shared_ptr<Sequence> MakeSequence(Engine& engine) {
  auto sequence = std::make_shared<Sequence>();
  engine.system<TweenSystem>().Add(sequence);
  return sequence;
}

}  // namespace engine
