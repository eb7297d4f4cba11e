/*
 * Looks up a graphic's rectangle, canvas and group alpha afresh on each call, so nothing here
 * needs refreshing after a change of parent.
 */
#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace engine {

RectTransform& Graphic::rectTransform() const { return RectTransform::Of(gameObject()); }

Canvas* Graphic::canvas() const { return gameObject().GetComponentInParent<Canvas>(true); }

Color Graphic::colorAsDrawn() const {
  Color drawn = color;
  drawn.a *= CanvasGroup::Effective(gameObject()).alpha;
  return drawn;
}

// Called for its side effect: the object has a rectangle from here on.
void Graphic::Awake() { RectTransform::Of(gameObject()); }

}  // namespace engine
