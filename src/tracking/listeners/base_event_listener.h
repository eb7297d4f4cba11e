#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/events/scene_event.h"
#include "engine/routines/routine.h"
#include "tracking/image_targets/image_target_controller.h"

// The listener of one target object: follows every picture of the target, switches the target's
// content on while any of them is tracked and off when the last one is lost, reports each found
// and lost to analytics, and raises ImageFound and ImageLost for the media on the target.
class BaseEventListener : public engine::Component {
 public:
  using TargetHandle = ImageTargetController::TargetHandle;

  BaseEventListener() : Component(false) {}

  // Configured in the scene.
  bool debug = false;
  int maxVideosToCache = 0;
  bool autoLoadContent = false;
  bool disableChildrenOnLost = true;
  engine::SceneEvent ImageFound;
  engine::SceneEvent ImageLost;

  std::vector<engine::Ref<ImageTargetController>> controllerList;
  engine::Ref<engine::GameObject> content;

  void Found(TargetHandle target);
  void Lost(TargetHandle target);
  void Registered(TargetHandle target);
  // `reset` switches the parts again even when the content is already on (new parts arrived).
  void ContentOn(bool status, bool reset = false);
  bool On() const { return on; }
  bool ContentAlreadyOn() const { return contentAlreadyOn; }
  // The tracked flag of each picture, in the order the pictures were first heard of.
  const std::vector<std::pair<TargetHandle, bool>>& TargetStatus() const { return targetStatus; }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  bool& StatusOf(const TargetHandle& target);
  void LogStatus(const char* what, const TargetHandle& target) const;
  void SendAnalytics(const char* event, const TargetHandle& target) const;
  // A listener without pictures of its own inside a target's content follows the target's
  // listener: content that must tell image targets from multi-picture targets (streamed sound)
  // carries its own ImageTargetEventListener, which the target manager cannot configure.
  void FollowOuterListener();
  void OuterFound();
  void OuterLost();
  // Content arrives after the found that loaded it: once its components have started, they hear
  // that found too.
  engine::Routine FoundOnceStarted();

  bool on = false;
  bool contentAlreadyOn = false;
  engine::Ref<BaseEventListener> outerListener;
  std::vector<std::pair<TargetHandle, bool>> targetStatus;
};

// Listeners that tell single-picture and multi-picture targets apart for the scene; nothing added.
class ImageTargetEventListener : public BaseEventListener {};
class MultiTargetEventListener : public BaseEventListener {};
