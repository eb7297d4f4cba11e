/*
 * Turns an object by a stored spin and replaces that spin when a timed level check passes.
 */
#include "effects/motion/rot_on_audio.h"

#include "engine/audio/audio_spectrum.h"
#include "engine/core/transform.h"
#include "engine/engine.h"
#include "engine/math/random.h"

void RotOnAudio::Awake() { _tr = &transform(); }

void RotOnAudio::ChangeRotationVector() { rotDir = engine::Random::insideUnitSphere(); }

void RotOnAudio::Update() {
  const auto dt = static_cast<float>(engine().time().deltaTime());
  _tr->Rotate(rotDir * (dt * RotateSpeed));
  const auto t = static_cast<float>(engine().time().timeSinceLevelLoad());
  bandA = t;
  timeDelta = t - bandB;
  if (timeDelta < timeEdge) return;
  // The interval restarts even if the level is too low, so the next check is again timeEdge away.
  bandB = t;
  if (engine().system<engine::AudioSpectrum>().level(channelIndex) > channelEdge)
    ChangeRotationVector();
}
