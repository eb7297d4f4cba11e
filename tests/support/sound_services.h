#pragma once

#include "platform/services.h"

namespace testing_support {

// Services for an engine that mixes sound for its listener and analyses it: a sound device (a
// null one, usually) and the spectrum's transform.
inline platform::Services SoundServices(platform::AudioOutput& output,
                                        platform::SpectrumTransform& spectrum) {
  platform::Services services;
  services.audioOutput = &output;
  services.spectrumTransform = &spectrum;
  return services;
}

}  // namespace testing_support
