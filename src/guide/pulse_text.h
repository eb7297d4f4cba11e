#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/routines/routine.h"

namespace engine {
class Image;
class RichText;
class Text;
class TextMesh3D;
}  // namespace engine

// Makes a hint text blink while the image behind it is visible: after half a second it stays
// shown for pulseDuration, fades out over pulseTransition, stays hidden, fades in, and so on;
// when the image fades out, the text fades with it.
class PulseText : public engine::Component {
 public:
  float pulseDuration = 2;
  float pulseTransition = 0.2f;
  bool debug = false;
  engine::Ref<engine::Image> parentImage;
  float previousImageAlpha = 0;
  float positiveAlpha = 1;

  const engine::Color& TextColor() const { return textColor; }
  // Writes the colour to every text kind present.
  void SetTextColor(const engine::Color& color);

 protected:
  void Awake() override;
  void Update() override;

 private:
  engine::Routine WaitForPulse();
  engine::Routine Pulse();
  engine::Routine Transition();
  engine::Routine FollowParent();
  void SetAlpha(float alpha);
  void Debug(const std::string& line) const;

  engine::Color textColor = engine::Color::white();
  bool pulseStarted_ = false;
  engine::Ref<engine::Text> text_;
  engine::Ref<engine::RichText> richText_;
  engine::Ref<engine::TextMesh3D> textMesh_;
};
