/*
 * The frame's sound is produced here in a fixed order at the poll phase: clip requests are polled,
 * playing sources are mixed, then their positions advance. Sources and listeners register
 * themselves as bare pointers and must remove themselves before they are destroyed, while requests
 * are held weakly. The mix stays in mix_ for frameMix() until the next poll phase.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip_request.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "platform/media/audio_output.h"

namespace engine {
namespace {

constexpr int kHeadlessSampleRate = 48'000;
constexpr int kHeadlessChannels = 2;

}  // namespace

AudioSystem::AudioSystem(Engine& engine)
    : engine_(engine),
      sampleRate_(engine.services().audioOutput ? engine.services().audioOutput->sampleRate()
                                                : kHeadlessSampleRate),
      channels_(engine.services().audioOutput ? engine.services().audioOutput->channels()
                                              : kHeadlessChannels) {}

void AudioSystem::OnFramePhase(FramePhase phase) {
  if (phase != FramePhase::Poll) return;
  // Released and finished requests leave the list here; lock() keeps a live one from being
  // destroyed during its Poll.
  std::erase_if(requests_, [](const std::weak_ptr<AudioClipRequest>& tracked) {
    const std::shared_ptr<AudioClipRequest> request = tracked.lock();
    if (!request) return true;
    request->Poll();
    return request->isDone();
  });
  const double step = engine_.time().unscaledDeltaTime();
  // Mixed before the sources advance, so the sound starts at the position each source had reached;
  // the other order would skip a frame's worth.
  Mix(step);
  for (AudioSource* source : sources_) source->Advance(step);
}

void AudioSystem::Mix(double seconds) {
  // The fraction of a sample is carried over so that the sound keeps pace with the clock. At 44100
  // Hz a frame of 1/144 s is 306.25 samples: three frames mix 306 and the fourth 307.
  owedFrames_ += seconds * sampleRate_;
  const auto frames = static_cast<int>(std::floor(owedFrames_));
  owedFrames_ -= frames;
  if (frames <= 0) {
    mix_.clear();
    return;
  }
  const std::size_t count = static_cast<std::size_t>(frames) * channels_;
  mix_.assign(count, 0.0f);
  // Not cleared, since ReadSamples overwrites the whole buffer for each source.
  voice_.resize(count);
  AudioListener* listener = listeners_.empty() ? nullptr : listeners_.front();
  if (listener) {
    for (const AudioSource* source : sources_) {
      if (!source->isPlaying()) continue;
      source->ReadSamples(voice_.data(), frames, channels_, sampleRate_);
      std::transform(mix_.begin(), mix_.end(), voice_.begin(), mix_.begin(), std::plus<>());
    }
    // The span views mix_, which the next Mix overwrites, so a handler that keeps the samples must
    // copy them.
    listener->mixed.Raise(std::span<const float>(mix_), channels_, sampleRate_);
  }
  // Written even without a listener, so the device then receives silence of the right length.
  if (platform::AudioOutput* output = engine_.services().audioOutput) output->Write(mix_);
}

// A source listed twice would be mixed twice and advance at double speed.
void AudioSystem::Add(AudioSource& source) {
  if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end())
    sources_.push_back(&source);
}

void AudioSystem::Remove(AudioSource& source) { std::erase(sources_, &source); }

// Kept in the order of enabling: Mix uses the front one, and when it leaves the next takes over.
void AudioSystem::Add(AudioListener& listener) {
  if (std::find(listeners_.begin(), listeners_.end(), &listener) == listeners_.end())
    listeners_.push_back(&listener);
}

void AudioSystem::Remove(AudioListener& listener) { std::erase(listeners_, &listener); }

void AudioSystem::Track(std::weak_ptr<AudioClipRequest> request) {
  requests_.push_back(std::move(request));
}

}  // namespace engine
