/*
 * Owns one object tracker and turns its reports into found and lost calls and into transforms.
 * Init has to come first, since the other calls have no tracker to work on before it or after
 * CloseTracker. Loading and unloading maintain targetControllers, and UpdateFrame matches reported
 * targets to that list by runtime id. centerTransform is kept between frames: it moves the camera
 * and the other targets so that the chosen centre sits at the origin.
 */
#include "tracking/object_targets/object_tracker_behaviour.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/render/camera.h"
#include "platform/log.h"
#include "platform/tracking/tracking_library.h"
#include "tracking/ar_engine/ar_engine.h"
#include "tracking/ar_engine/pose_to_transform.h"
#include "tracking/object_targets/object_target_controller.h"

ObjectTrackerBehaviour::~ObjectTrackerBehaviour() = default;

bool ObjectTrackerBehaviour::Init() {
  platform::TrackingLibrary* library = engine().system<tracking::ArEngine>().library();
  // No library, no object tracker support and a failed creation all end in the same failure
  // branch, so the log does not tell them apart.
  auto created = library && library->ObjectTrackerAvailable()
                     ? library->CreateObjectTracker()
                     : platform::Result<std::unique_ptr<platform::ObjectTracker>>::Failure("");
  if (!created) {
    platform::Log::Error("object tracker not support");
    return false;
  }
  tracker = std::move(created).Value();
  // The field is read only here, so changing it after Init does not reach the tracker.
  tracker->SetSimultaneousNum(SimultaneousNum);
  // Starts an empty list, dropping controllers from an earlier Init. UpdateFrame does nothing
  // until the list exists.
  targetControllers.emplace();
  return true;
}

bool ObjectTrackerBehaviour::HasTracker() const {
  if (tracker) return true;
  platform::Log::Error("object tracker is null");
  return false;
}

platform::ObjectTracker* ObjectTrackerBehaviour::Input() {
  return HasTracker() ? tracker.get() : nullptr;
}

platform::ObjectTracker* ObjectTrackerBehaviour::Output() {
  return HasTracker() ? tracker.get() : nullptr;
}

bool ObjectTrackerBehaviour::StartTracker() { return HasTracker() && tracker->Start(); }

void ObjectTrackerBehaviour::StopTracker() {
  if (HasTracker()) tracker->Stop();
}

// The order matters: Detach needs the tracker object, so it is destroyed afterwards. The last
// report is cleared so that a tracker made by a later Init does not begin with old results.
void ObjectTrackerBehaviour::CloseTracker() {
  if (!HasTracker()) return;
  tracker->Stop();
  engine().system<tracking::ArEngine>().Detach(*tracker);
  tracker.reset();
  lastResult_.reset();
}

void ObjectTrackerBehaviour::LoadObjectTarget(ObjectTargetController& controller,
                                              LoadCallback callback) {
  // Without a tracker the callback is not run either.
  if (!HasTracker()) return;
  engine::Ref<ObjectTargetController> ref(&controller);
  tracker->LoadTarget(controller.objTarget,
                      [ref, callback](std::shared_ptr<platform::Target>, bool success) {
                        if (ref && callback) callback(*ref, success);
                      });
  if (!targetControllers) targetControllers.emplace();
  // The controller is listed without waiting for the load's answer, unlike in the image tracker,
  // which lists it only on success.
  targetControllers->push_back(ref);
}

void ObjectTrackerBehaviour::UnloadObjectTarget(ObjectTargetController& controller,
                                                platform::TargetCallback callback) {
  if (!HasTracker()) return;
  tracker->UnloadTarget(controller.objTarget, std::move(callback));
  if (targetControllers)
    std::erase_if(*targetControllers,
                  [&](const auto& ref) { return !ref || ref.get() == &controller; });
}

void ObjectTrackerBehaviour::UpdateFrame(const tracking::ArFrame& frame) {
  // Tests the tracker directly instead of through HasTracker, which would log an error on every
  // frame.
  if (!tracker || !targetControllers) return;
  // The tracker's output source holds its newest report: a frame in which it finished nothing
  // keeps what it reported last.
  if (const platform::TrackerResult* report = frame.ResultOf(*tracker)) lastResult_ = *report;
  // Controllers placed in this call. The last loop reports every other tracked controller lost, so
  // having no object report at all loses them all.
  std::vector<ObjectTargetController*> trackedNow;
  const platform::TrackerResult* result =
      lastResult_ && lastResult_->kind == platform::TrackerKind::Object ? &*lastResult_ : nullptr;
  if (result) {
    engine::Camera* camera = TargetCamera ? TargetCamera.get() : engine::Camera::main(engine());
    if (camera) tracking::PoseToTransform(tracking::ToPose(centerTransform), camera->transform());
    // -1 stands for no centre. It stays so in Camera mode, and centerTransform then keeps its last
    // value, which is identity if no centre was ever tracked.
    int centreId = -1;
    if (CenterTarget == CenterMode::SpecificTarget && CenterImageTarget &&
        CenterImageTarget->objTarget)
      centreId = CenterImageTarget->objTarget->runtimeId();
    const engine::Matrix4x4 imageRotation = tracking::ToMatrix(frame.imageRotation);
    for (const platform::TargetInstance& instance : result->instances) {
      if (instance.status != platform::TargetStatus::Tracked || !instance.target) continue;
      // Loops over a copy, because OnFound may lead to a load or unload that changes the list.
      for (const auto& ref : std::vector(*targetControllers)) {
        if (!ref || !ref->objTarget || ref->objTarget->runtimeId() != instance.target->runtimeId())
          continue;
        ObjectTargetController& controller = *ref;
        if (!controller.Tracked) {
          controller.OnFound();
          controller.Tracked = true;
        }
        const engine::Matrix4x4 m = tracking::ToShownMatrix(
            imageRotation * tracking::ToMatrix(instance.pose), frame.mirrored);
        // centreId is local, so FirstTarget picks again on each call: the first tracked instance
        // in the report that has a controller wins.
        if (centreId == -1 && CenterTarget == CenterMode::FirstTarget) {
          centreId = instance.target->runtimeId();
          CenterImageTarget = ref;
        }
        if (centreId == instance.target->runtimeId()) {
          tracking::PoseToTransform(platform::Pose::Identity(), controller.transform());
          // The centre is put at the origin and the inverse of its matrix is kept for everything
          // else. If m is a pure shift of 2 along z, centerTransform is a shift of -2.
          centerTransform = m.Inverse();
        } else {
          // Places the target relative to the centre. With the centre at z = 2 and this target at
          // z = 5, the result is z = 3.
          tracking::PoseToTransform(tracking::ToPose(centerTransform * m), controller.transform());
        }
        trackedNow.push_back(&controller);
      }
    }
  }
  for (const auto& ref : std::vector(*targetControllers))
    if (ref && ref->Tracked && std::ranges::find(trackedNow, ref.get()) == trackedNow.end()) {
      ref->OnLost();
      ref->Tracked = false;
    }
}
