#pragma once

// The video of a target's content, as the content loader sees it: the loader glides its picture
// to the video's place and shows the content only once the video is prepared. Content
// components that carry the video (the video controller, a video anchor) implement it.
class ContentVideo {
 public:
  virtual ~ContentVideo() = default;
  virtual bool IsPrepared() const = 0;
};
