#pragma once

#include "engine/core/component.h"
#include "tracking/targets/content_video.h"

// Marks the place of a content's video for content that has no video player of its own (a
// model, a framed picture): the content loader glides its picture there, and there is nothing
// to prepare, so it counts as prepared once it has started.
class ContentVideoAnchor : public engine::Component, public ContentVideo {
 public:
  ContentVideoAnchor() : Component(false) {}

  bool IsPrepared() const override { return started_; }
  bool HasFailed() const override { return false; }

 protected:
  void Start() override { started_ = true; }

 private:
  bool started_ = false;
};
