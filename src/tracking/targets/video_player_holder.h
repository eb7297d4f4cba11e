#pragma once

// Content that made a video player of its own and can give it up again when the target manager's
// register of live players is full.
class VideoPlayerHolder {
 public:
  virtual ~VideoPlayerHolder() = default;
  virtual void DestroyPlayer() = 0;
};
