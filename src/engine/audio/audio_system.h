#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/engine_system.h"

namespace engine {

class AudioSource;
class AudioListener;
class AudioClipRequest;
class Engine;

// Sound for the frame. At the start of every frame (the poll phase) it fills the streamed clips
// with what has arrived, mixes every playing source over the frame's real duration for the first
// enabled listener (its `mixed` tap, then the sound device), and moves the sources on; a source
// started during a frame is first heard and moves in the next one. Without a device it mixes
// at 48 kHz stereo, so the tap and the clock behave the same in headless runs.
class AudioSystem : public EngineSystem {
 public:
  explicit AudioSystem(Engine& engine);

  void OnFramePhase(FramePhase phase) override;

  int outputSampleRate() const { return sampleRate_; }
  int outputChannels() const { return channels_; }
  // This frame's mix as the first enabled listener heard it (silence without one), interleaved
  // at the output's rate and channels; empty in a frame too short for a sample.
  std::span<const float> frameMix() const { return mix_; }

 private:
  friend class AudioSource;
  friend class AudioListener;
  friend class AudioClipRequest;
  void Add(AudioSource& source);
  void Remove(AudioSource& source);
  void Add(AudioListener& listener);
  void Remove(AudioListener& listener);
  void Track(std::weak_ptr<AudioClipRequest> request);
  void Mix(double seconds);

  Engine& engine_;
  int sampleRate_;
  int channels_;
  double owedFrames_ = 0.0;
  // Sources and listeners leave in OnDisable, which runs before any of them is deleted.
  std::vector<AudioSource*> sources_;
  std::vector<AudioListener*> listeners_;
  std::vector<std::weak_ptr<AudioClipRequest>> requests_;
  std::vector<float> mix_;
  std::vector<float> voice_;
};

}  // namespace engine
