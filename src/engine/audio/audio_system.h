#pragma once

#include <vector>

#include "engine/engine_system.h"

namespace engine {

class AudioSource;
class Engine;

// Moves the playing audio sources on. At the start of every frame (the poll phase) each enabled
// source advances by the frame's real duration, so a source started during a frame first moves
// in the next one.
class AudioSystem : public EngineSystem {
 public:
  explicit AudioSystem(Engine& engine) : engine_(engine) {}

  void OnFramePhase(FramePhase phase) override;

 private:
  friend class AudioSource;
  void Add(AudioSource& source);
  void Remove(AudioSource& source);

  Engine& engine_;
  // Sources leave in OnDisable, which runs before any source is deleted.
  std::vector<AudioSource*> sources_;
};

}  // namespace engine
