#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/matrix4x4.h"
#include "platform/tracking/tracker.h"
#include "platform/tracking/tracker_result.h"

class ObjectTargetController;
namespace engine {
class Camera;
}
namespace tracking {
struct ArFrame;
}

// The scene's object tracker: owns the tracking library's object tracker, loads and unloads the
// object targets' controllers, and on every camera frame reports found and lost to them and
// places them (or the camera) by the tracked poses with a choice of centre. The AR session (the
// scene's frame pipeline) calls Init before the tracker starts, feeds the tracker's input and
// output through the AR engine and calls UpdateFrame with every frame.
class ObjectTrackerBehaviour : public engine::Component {
 public:
  enum class CenterMode { SpecificTarget = 0, FirstTarget = 1, Camera = 2 };
  using LoadCallback = std::function<void(ObjectTargetController& controller, bool success)>;

  ObjectTrackerBehaviour() : Component(false) {}
  ~ObjectTrackerBehaviour() override;

  int SimultaneousNum = 1;
  CenterMode CenterTarget = CenterMode::Camera;
  engine::Ref<ObjectTargetController> CenterImageTarget;
  engine::Ref<engine::Camera> TargetCamera;
  std::optional<std::vector<engine::Ref<ObjectTargetController>>> targetControllers;
  std::unique_ptr<platform::ObjectTracker> tracker;
  engine::Matrix4x4 centerTransform = engine::Matrix4x4::identity();

  // False (and the error logged) on a run whose tracking library has no object tracker.
  bool Init();
  // The tracker's frame input and its output source: the tracker itself on this host; null, with
  // the error logged, when there is no tracker.
  platform::ObjectTracker* Input();
  platform::ObjectTracker* Output();
  void UpdateFrame(const tracking::ArFrame& frame);
  void LoadObjectTarget(ObjectTargetController& controller, LoadCallback callback);
  void UnloadObjectTarget(ObjectTargetController& controller, platform::TargetCallback callback);
  bool StartTracker();
  void StopTracker();
  void CloseTracker();

 protected:
  void Start() override { StartTracker(); }
  void OnDisable() override { StopTracker(); }
  void OnDestroy() override { CloseTracker(); }

 private:
  // Logs "object tracker is null" when there is no tracker.
  bool HasTracker() const;

  // The newest report of the tracker: the output frame's object-tracker result.
  std::optional<platform::TrackerResult> lastResult_;
};
