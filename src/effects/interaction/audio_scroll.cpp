/*
 * Update copies the position one way per frame, and TimeLineOnDrag, set and cleared by the two
 * drag handlers, picks the way.
 */
#include "effects/interaction/audio_scroll.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/ui/slider.h"

void AudioScroll::Update() {
  // The sample count must be above zero because it is the divisor below.
  if (!audio || !TimeLine || !audio->clip || audio->clip->samples() <= 0) return;
  const int samples = audio->clip->samples();
  // A slider at 0.5 on a clip of 48000 samples seeks to sample 24000.
  if (TimeLineOnDrag)
    audio->SetTimeSamples(static_cast<int>(TimeLine->value() * static_cast<float>(samples)));
  else
    TimeLine->SetValue(static_cast<float>(audio->timeSamples()) / static_cast<float>(samples));
}

void AudioScroll::TimeLineOnBeginDrag() {
  TimeLineOnDrag = true;
  if (audio) audio->Pause();
}

void AudioScroll::TimeLineOnEndDrag() {
  if (audio) audio->Play();
  TimeLineOnDrag = false;
}
