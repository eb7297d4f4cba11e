#pragma once

#include <functional>
#include <memory>

#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween.h"

namespace engine {

class CanvasGroup;
class Engine;
class Graphic;
class RectTransform;
class Transform;

// Tweens that start playing at once in the target's engine, tied to the target component: each
// animates from the value at its start to the given end value over `duration` seconds.

// A canvas group's alpha.
std::shared_ptr<Tween> TweenAlpha(CanvasGroup& group, float alpha, float duration);
// The alpha of a graphic's colour (image, text); the colour channels are kept.
std::shared_ptr<Tween> TweenAlpha(Graphic& graphic, float alpha, float duration);
std::shared_ptr<Tween> TweenColor(Graphic& graphic, const Color& color, float duration);
std::shared_ptr<Tween> TweenAnchoredPosition(RectTransform& rect, Vector2 position, float duration);
// One coordinate of the anchored position; the other is left to whatever else moves it.
std::shared_ptr<Tween> TweenAnchoredPositionX(RectTransform& rect, float x, float duration);
std::shared_ptr<Tween> TweenAnchoredPositionY(RectTransform& rect, float y, float duration);
std::shared_ptr<Tween> TweenLocalScale(Transform& transform, const Vector3& scale, float duration);
std::shared_ptr<Tween> TweenLocalScale(Transform& transform, float uniformScale, float duration);
// World position.
std::shared_ptr<Tween> TweenPosition(Transform& transform, const Vector3& position, float duration);
std::shared_ptr<Tween> TweenLocalPosition(Transform& transform, const Vector3& position,
                                          float duration);
// Any float; tie it to an object with SetTarget when the setter reaches into one.
std::shared_ptr<Tween> TweenFloat(Engine& engine, std::function<float()> getter,
                                  std::function<void(float)> setter, float end, float duration);
// An empty sequence, playing (fill it before the next update).
std::shared_ptr<Sequence> MakeSequence(Engine& engine);

}  // namespace engine
