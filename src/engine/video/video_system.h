#pragma once

#include <vector>

#include "engine/engine_system.h"

namespace engine {

class Engine;
class VideoPlayer;

// Moves the enabled video players on at the start of every frame (the poll phase). A player's
// sound track is filled as the workers decode it, ahead of the picture, so whether the audio
// system mixes before or after this in a frame does not matter.
class VideoSystem : public EngineSystem {
 public:
  explicit VideoSystem(Engine& engine) : engine_(engine) {}

  void OnFramePhase(FramePhase phase) override;

 private:
  friend class VideoPlayer;
  void Add(VideoPlayer& player);
  void Remove(VideoPlayer& player);

  Engine& engine_;
  std::vector<VideoPlayer*> players_;
};

}  // namespace engine
