#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/events/event.h"
#include "platform/tracking/tracker.h"

class ImageTargetController;
namespace engine {
class Camera;
}
namespace tracking {
struct ArFrame;
}

// The scene's image tracker: owns the tracking library's image tracker, feeds it through the AR
// engine, and keeps the found/lost contract for the target components it loaded. For each report:
// every newly tracked component gets OnFound, then Tracked = true, then the camera-wide
// TargetFound, then OnTracking with its pose (every tracked component gets OnTracking each report);
// then every component no longer tracked gets OnLost, Tracked = false and the camera-wide
// TargetLost. Stopping the tracker reports each tracked component lost at once.
class ImageTrackerBehaviour : public engine::Component {
 public:
  using LoadCallback = std::function<void(ImageTargetController& controller, bool success)>;

  ImageTrackerBehaviour() : Component(false) {}
  ~ImageTrackerBehaviour() override;

  // Configured in the scene: the camera the poses are relative to; the tracked objects are placed
  // in the scene as this camera sees them. None: the camera sits at the scene's origin.
  engine::Ref<engine::Camera> arCamera;

  // Camera-wide events, raised after the component's own found or lost.
  engine::Event<ImageTargetController*> TargetFound;
  engine::Event<ImageTargetController*> TargetLost;

  // Hands the component's target to the tracker; the callback runs from a later frame's poll.
  void LoadTarget(ImageTargetController& controller, LoadCallback done);
  // The callback gets the target only: the component is usually on its way out.
  void UnloadTarget(ImageTargetController& controller, platform::TargetCallback done);
  // The components whose targets are loaded, in load order.
  std::vector<ImageTargetController*> LoadedControllers() const;

  bool StartTracker();
  void StopTracker();
  bool IsRunning() const;

  int simultaneousNum() const;
  void SetSimultaneousNum(int count);

  // Null when the run has no tracking library.
  platform::ImageTracker* tracker() const { return tracker_.get(); }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnArFrame(const tracking::ArFrame& frame);
  void ReportLost(ImageTargetController& controller);

  std::unique_ptr<platform::ImageTracker> tracker_;
  std::vector<engine::Ref<ImageTargetController>> loaded_;
  engine::Event<const tracking::ArFrame&>::ListenerId frameListener_ = 0;
};
