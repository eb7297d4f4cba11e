#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/tween/sequence.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

// The ring behind the capture button: after `delay` it grows to `scaleMultiplier` while fading
// out over `effectTime`, blue for a photo and red for a video. Each kind keeps its sequence.
class RecordButtonEffect : public engine::Component {
 public:
  float effectTime = 1;
  float scaleMultiplier = 2;
  float delay = 0.1f;
  engine::Color photoColor{0, 0, 1, 1};
  engine::Color videoColor{1, 0, 0, 1};

  void DoEffect(bool photo);

 protected:
  void Awake() override;

 private:
  std::shared_ptr<engine::Sequence> Build();

  engine::Ref<engine::Image> buttonImage;
  engine::Ref<engine::RectTransform> buttonTransform;
  std::shared_ptr<engine::Sequence> photoSeq;
  std::shared_ptr<engine::Sequence> videoSeq;
};
