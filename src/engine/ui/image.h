#pragma once

#include <memory>

#include "engine/ui/graphic.h"
#include "engine/ui/layout_interfaces.h"

namespace engine {

class Sprite;

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

// An interface picture drawn from a sprite. Filled images show the part fillAmount (0..1) of the
// picture, growing by fillMethod from fillOrigin. Its preferred size is the sprite's size in
// pixels (0 without a sprite).
class Image : public Graphic, public LayoutSource {
 public:
  const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<Sprite> value);
  ImageType type = ImageType::Simple;
  float fillAmount() const { return fillAmount_; }
  // Clamped to [0, 1].
  void SetFillAmount(float value);
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  bool fillClockwise = true;
  // Draws the sprite at its own aspect ratio inside the rectangle.
  bool preserveAspect = false;
  // Rounds a simple image's corners by this radius in the rectangle's units (at most half its
  // shorter side); 0 keeps them square.
  float cornerRadius = 0.f;

  float preferredSize(RectAxis axis) const override;

 private:
  std::shared_ptr<Sprite> sprite_;
  float fillAmount_ = 1.f;
};

}  // namespace engine
