#include "engine/video/video_system.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/video/video_player.h"

namespace engine {

void VideoSystem::OnFramePhase(FramePhase phase) {
  if (phase != FramePhase::Poll) return;
  const double step = engine_.time().unscaledDeltaTime();
  // A player's events may enable or disable players: walk a snapshot of weak references.
  std::vector<Ref<VideoPlayer>> players(players_.begin(), players_.end());
  for (const Ref<VideoPlayer>& player : players)
    if (player && std::find(players_.begin(), players_.end(), player.get()) != players_.end())
      player->Advance(step);
}

void VideoSystem::Add(VideoPlayer& player) {
  if (std::find(players_.begin(), players_.end(), &player) == players_.end())
    players_.push_back(&player);
}

void VideoSystem::Remove(VideoPlayer& player) { std::erase(players_, &player); }

}  // namespace engine
