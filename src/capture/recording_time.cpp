/*
 * Formats elapsed time and starts one-shot sounds.
 */
#include "capture/recording_time.h"

#include <fmt/format.h>

#include <cmath>

std::string FormatRecordingTime(double seconds) {
  // For 119.7 s this is 1 and the rest floors to 59; unfloored, it would print as 60.
  const double minutes = std::floor(seconds / 60);
  const double rest = std::floor(seconds - minutes * 60);
  return fmt::format("{:.0f}:{:02.0f}", minutes, rest);
}

void PlayOnce(engine::AudioSource* source, const std::shared_ptr<engine::AudioClip>& clip) {
  if (!source || !clip) return;
  source->clip = clip;
  source->loop = false;
  source->Play();
}
