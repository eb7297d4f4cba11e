#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"

// Elapsed recording time as the capture controls show it: minutes without a leading zero,
// seconds always with two digits ("0:07", "12:30").
std::string FormatRecordingTime(double seconds);

// Plays `clip` once on `source` when both exist; otherwise nothing.
void PlayOnce(engine::AudioSource* source, const std::shared_ptr<engine::AudioClip>& clip);
