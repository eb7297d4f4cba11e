#pragma once

// The video of a target's content, as the content loader sees it: the loader glides its picture
// to the video's place and shows the content once the video is prepared, or without the video
// once it cannot play. Content components that carry the video (the video controller, a video
// anchor) implement it.
class ContentVideo {
 public:
  virtual ~ContentVideo() = default;
  virtual bool IsPrepared() const = 0;
  // The video was tried and cannot play (a source that does not open or does not decode).
  virtual bool HasFailed() const = 0;
};
