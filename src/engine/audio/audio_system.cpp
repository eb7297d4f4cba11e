#include "engine/audio/audio_system.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/engine.h"

namespace engine {

void AudioSystem::OnFramePhase(FramePhase phase) {
  if (phase != FramePhase::Poll) return;
  const double step = engine_.time().unscaledDeltaTime();
  for (AudioSource* source : sources_) source->Advance(step);
}

void AudioSystem::Add(AudioSource& source) {
  if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end())
    sources_.push_back(&source);
}

void AudioSystem::Remove(AudioSource& source) { std::erase(sources_, &source); }

}  // namespace engine
