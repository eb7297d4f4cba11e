/*
 * Scales an interface element's width by a band's level.
 */
#include "effects/motion/ri_band_scale.h"

#include "engine/audio/audio_spectrum.h"
#include "engine/engine.h"
#include "engine/ui/rect_transform.h"

void riBandScale::Start() {
  rt = &engine::RectTransform::Of(gameObject());
  startSizeDelta = rt->sizeDelta();
}

void riBandScale::Update() {
  const auto& spectrum = engine().system<engine::AudioSpectrum>();
  const float level = isSmooth ? spectrum.smoothedLevel(bandPlay) : spectrum.level(bandPlay);
  // Multiplying the start width avoids compounding: 200 at level 0.5 gives 100 on every frame, not
  // 100, then 50.
  rt->SetSizeDelta({startSizeDelta.x * level, rt->sizeDelta().y});
}
