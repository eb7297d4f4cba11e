/*
 * Swapping the sprite asks for a layout pass because it changes the preferred size; the fill
 * amount does not, so setting it asks for none.
 */
#include "engine/ui/image.h"

#include "engine/engine.h"
#include "engine/math/mathf.h"
#include "engine/render/sprite.h"
#include "engine/ui/ui_system.h"

namespace engine {

void Image::SetSprite(std::shared_ptr<Sprite> value) {
  sprite_ = std::move(value);
  engine().system<UiSystem>().MarkLayoutDirty();
}

void Image::SetFillAmount(float value) { fillAmount_ = Clamp01(value); }

float Image::preferredSize(RectAxis axis) const {
  if (!sprite_) return 0.f;
  return sprite_->rect().size()[Index(axis)];
}

}  // namespace engine
