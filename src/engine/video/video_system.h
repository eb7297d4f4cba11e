#pragma once

#include <vector>

#include "engine/engine.h"

namespace engine {

class VideoPlayer;

// Moves the enabled video players on at the start of every frame (the poll phase), before the
// audio system mixes, so a player's sound track is filled for the frame that plays it.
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
