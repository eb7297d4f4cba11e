/*
 * Turns the tracker's per-frame reports into found, tracking and lost calls on the controllers in
 * loaded_. Awake creates the tracker and subscribes to the AR engine's frame event, which drives
 * OnArFrame. A controller joins loaded_ when its load succeeds and leaves it in UnloadTarget.
 * tracker_ stays null when there is no tracking library, so the methods test it before use.
 */
#include "tracking/image_targets/image_tracker_behaviour.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/render/camera.h"
#include "platform/log.h"
#include "platform/tracking/tracking_library.h"
#include "tracking/ar_engine/ar_engine.h"
#include "tracking/ar_engine/pose_to_transform.h"
#include "tracking/image_targets/image_target_controller.h"

ImageTrackerBehaviour::~ImageTrackerBehaviour() = default;

void ImageTrackerBehaviour::Awake() {
  auto& ar = engine().system<tracking::ArEngine>();
  if (!ar.library()) {
    platform::Log::Error("ImageTrackerBehaviour on " + name() +
                         ": this run has no tracking library");
    return;
  }
  tracker_ = ar.library()->CreateImageTracker();
  ar.Attach(*tracker_);
  frameListener_ =
      ar.frameUpdated.Add([this](const tracking::ArFrame& frame) { OnArFrame(frame); });
}

void ImageTrackerBehaviour::OnDestroy() {
  // A null tracker_ means Awake attached nothing and added no listener.
  if (!tracker_) return;
  auto& ar = engine().system<tracking::ArEngine>();
  ar.frameUpdated.Remove(frameListener_);
  ar.Detach(*tracker_);
}

void ImageTrackerBehaviour::LoadTarget(ImageTargetController& controller, LoadCallback done) {
  // Without a tracker the failure is reported inside this call, not from a later frame.
  if (!tracker_) {
    if (done) done(controller, false);
    return;
  }
  // Either component may be destroyed before the tracker answers. The callback then ends early and
  // `done` is not called.
  engine::Ref<ImageTargetController> ref(&controller);
  engine::Ref<ImageTrackerBehaviour> self(this);
  tracker_->LoadTarget(
      controller.target, [ref, self, done](std::shared_ptr<platform::Target>, bool success) {
        if (!ref || !self) return;
        // A target loaded twice must not be listed twice, or its controller would get OnTracking
        // twice per report.
        if (success && std::ranges::find(self->loaded_, ref) == self->loaded_.end())
          self->loaded_.push_back(ref);
        if (done) done(*ref, success);
      });
}

void ImageTrackerBehaviour::UnloadTarget(ImageTargetController& controller,
                                         platform::TargetCallback done) {
  // The controller leaves the list without waiting for the tracker's answer, so later reports pass
  // it by. Entries whose component is gone are swept out too.
  std::erase_if(loaded_, [&](const auto& ref) { return !ref || ref.get() == &controller; });
  if (tracker_) tracker_->UnloadTarget(controller.target, std::move(done));
}

// Returns a new vector, so a handler that loads or unloads targets does not disturb a loop over
// the result.
std::vector<ImageTargetController*> ImageTrackerBehaviour::LoadedControllers() const {
  std::vector<ImageTargetController*> controllers;
  for (const auto& ref : loaded_)
    if (ref) controllers.push_back(ref.get());
  return controllers;
}

bool ImageTrackerBehaviour::StartTracker() { return tracker_ && tracker_->Start(); }

void ImageTrackerBehaviour::StopTracker() {
  if (!tracker_) return;
  tracker_->Stop();
  // No further report will clear these flags, so each controller still marked as tracked is
  // reported lost here.
  for (ImageTargetController* controller : LoadedControllers())
    if (controller->Tracked) ReportLost(*controller);
}

bool ImageTrackerBehaviour::IsRunning() const { return tracker_ && tracker_->IsRunning(); }

int ImageTrackerBehaviour::simultaneousNum() const {
  return tracker_ ? tracker_->SimultaneousNum() : 1;
}

void ImageTrackerBehaviour::SetSimultaneousNum(int count) {
  if (tracker_) tracker_->SetSimultaneousNum(count);
}

void ImageTrackerBehaviour::ReportLost(ImageTargetController& controller) {
  // OnLost may destroy the controller. In that case Tracked is not written and TargetLost is not
  // raised.
  engine::Ref<ImageTargetController> ref(&controller);
  controller.OnLost();
  if (!ref) return;
  controller.Tracked = false;
  TargetLost.Raise(&controller);
}

void ImageTrackerBehaviour::OnArFrame(const tracking::ArFrame& frame) {
  // A report that was under way when the tracker stopped must not find anything again.
  if (!tracker_ || !tracker_->IsRunning()) return;
  const platform::TrackerResult* result = frame.ResultOf(*tracker_);
  // No report for this tracker in the frame is not a loss: the Tracked flags stay as they are.
  if (!result) return;
  const engine::Matrix4x4 cameraToScene =
      arCamera ? arCamera->transform().localToWorldMatrix() : engine::Matrix4x4::identity();

  // Losses wait until the loop is over. If one report swaps picture A for picture B, B is found
  // before A is lost, so a listener following both does not see a moment with neither.
  std::vector<engine::Ref<ImageTargetController>> lost;
  for (ImageTargetController* controller : LoadedControllers()) {
    const platform::TargetInstance* instance =
        controller->target ? result->Find(controller->target->runtimeId()) : nullptr;
    if (!instance || instance->status != platform::TargetStatus::Tracked) {
      if (controller->Tracked) lost.emplace_back(controller);
      continue;
    }
    engine::Ref<ImageTargetController> ref(controller);
    if (!controller->Tracked) {
      controller->OnFound();
      if (!ref) continue;
      controller->Tracked = true;
      TargetFound.Raise(controller);
      if (!ref) continue;
    }
    controller->OnTracking(cameraToScene * tracking::ToShownMatrix(
                                               tracking::ToMatrix(instance->pose), frame.mirrored));
  }
  // Tracked is tested again because a handler may have called StopTracker meanwhile, which already
  // reported the loss.
  for (const auto& ref : lost)
    if (ref && ref->Tracked) ReportLost(*ref);
}
