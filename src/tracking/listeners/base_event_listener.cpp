/*
 * Folds the tracking of a target's pictures into one on-or-off state for its content. Start
 * subscribes to the controllers in the list and switches the content off; a found or lost then
 * updates targetStatus, is logged and reported, switches the content if needed, and last raises
 * the scene event. With an empty list the component instead mirrors the events of a listener above
 * it. OnDestroy removes both kinds of subscription.
 */
#include "tracking/listeners/base_event_listener.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "platform/analytics/analytics.h"
#include "platform/log.h"
#include "tracking/listeners/portal_camera_switch.h"
#include "tracking/targets/target_manager.h"

namespace {

// Inactive parts too: content shows and hides its own parts (a play button that appears once
// the video pauses), and they must come up in the state of the target, not of when they hid.
template <class T>
void EnableAll(const engine::GameObject& root, bool status) {
  for (T* part : root.GetComponentsInChildren<T>(true)) part->SetEnabled(status);
}

}  // namespace

void BaseEventListener::Start() {
  // The cache limit is shared by all targets, so a listener can raise it but not lower it: with
  // the manager at 5, a request for 8 makes it 8, and a request for 3 leaves it at 5.
  if (maxVideosToCache != 0)
    if (auto* manager = engine().FindObjectOfType<TargetManager>();
        manager && manager->videosToCache < maxVideosToCache)
      manager->videosToCache = maxVideosToCache;
  if (controllerList.empty()) return FollowOuterListener();
  for (const auto& controller : controllerList) {
    if (!controller) continue;
    controller->TargetFound.Add(this, &BaseEventListener::Found);
    controller->TargetLost.Add(this, &BaseEventListener::Lost);
    controller->TargetRegistered.Add(this, &BaseEventListener::Registered);
  }
  ContentOn(false, false);
}

void BaseEventListener::FollowOuterListener() {
  engine::GameObject* parent = gameObject().parent();
  // The search begins at the parent, since starting at this object would find this listener
  // itself.
  outerListener = parent ? parent->GetComponentInParent<BaseEventListener>(true) : nullptr;
  if (!outerListener) return;
  outerListener->ImageFound.AddListener(this, &BaseEventListener::OuterFound);
  outerListener->ImageLost.AddListener(this, &BaseEventListener::OuterLost);
  if (outerListener->On()) StartCoroutine(FoundOnceStarted());
}

engine::Routine BaseEventListener::FoundOnceStarted() {
  co_await engine::NextFrame();
  // Checked again after the wait: the target may have been lost in that frame, or its found may
  // already have arrived through the subscription and set the flag.
  if (outerListener && outerListener->On() && !on) OuterFound();
}

void BaseEventListener::OuterFound() {
  // Only the flag and the event change here; the outer listener switches the parts of its own
  // content.
  on = true;
  ImageFound.Invoke();
}

void BaseEventListener::OuterLost() {
  on = false;
  ImageLost.Invoke();
}

void BaseEventListener::OnDestroy() {
  if (outerListener) {
    outerListener->ImageFound.RemoveListener(this, &BaseEventListener::OuterFound);
    outerListener->ImageLost.RemoveListener(this, &BaseEventListener::OuterLost);
  }
  for (const auto& controller : controllerList) {
    if (!controller) continue;
    controller->TargetFound.Remove(this, &BaseEventListener::Found);
    controller->TargetLost.Remove(this, &BaseEventListener::Lost);
    // The controller may outlive this listener and register later.
    controller->TargetRegistered.Remove(this, &BaseEventListener::Registered);
  }
}

// Adds an unknown target as not tracked. The reference points into the vector, so it must be used
// before another target is added.
bool& BaseEventListener::StatusOf(const TargetHandle& target) {
  const auto found = std::ranges::find(targetStatus, target, &std::pair<TargetHandle, bool>::first);
  if (found != targetStatus.end()) return found->second;
  return targetStatus.emplace_back(target, false).second;
}

void BaseEventListener::Registered(TargetHandle target) { StatusOf(target) = false; }

void BaseEventListener::LogStatus(const char* what, const TargetHandle& target) const {
  if (!debug) return;
  platform::Log::Info(std::string(what) + (target ? target->name() : std::string()));
  std::string values;
  for (const auto& [handle, tracked] : targetStatus)
    values += (values.empty() ? "" : ", ") + std::string(tracked ? "True" : "False");
  platform::Log::Info(values);
}

void BaseEventListener::SendAnalytics(const char* event, const TargetHandle& target) const {
  if (platform::Analytics* analytics = engine().services().analytics)
    analytics->CustomEvent(event, {{"targetName", target ? target->name() : std::string()}});
}

void BaseEventListener::Found(TargetHandle target) {
  StatusOf(target) = true;
  LogStatus("This target found: ", target);
  SendAnalytics("targetFound", target);
  // The content is switched before the event, so handlers of ImageFound already see it on.
  ContentOn(true, false);
  ImageFound.Invoke();
}

void BaseEventListener::Lost(TargetHandle target) {
  StatusOf(target) = false;
  LogStatus("This target lost: ", target);
  SendAnalytics("targetLost", target);
  // With two pictures tracked, losing one leaves false and true, and the content stays on; losing
  // the second switches it off. ImageLost is raised both times.
  if (std::ranges::none_of(targetStatus, [](const auto& entry) { return entry.second; }))
    ContentOn(false, false);
  ImageLost.Invoke();
}

void BaseEventListener::ContentOn(bool status, bool reset) {
  on = status;
  // A second picture found while the content is on need not switch the parts again. Switching off
  // is not skipped, so parts added meanwhile are covered.
  if (contentAlreadyOn && status && !reset) return;
  contentAlreadyOn = status;
  // Both flags are updated before this exit, so On and ContentAlreadyOn stay correct for targets
  // whose content is left visible.
  if (!disableChildrenOnLost || !content) return;
  const engine::GameObject& root = *content;
  // Animations freeze where they are while the target is away.
  for (engine::Animator* animator : root.GetComponentsInChildren<engine::Animator>())
    animator->speed = status ? 1.f : 0.f;
  EnableAll<engine::Renderer>(root, status);
  EnableAll<engine::Collider>(root, status);
  EnableAll<engine::Canvas>(root, status);
  EnableAll<engine::Light>(root, status);
  for (PortalCameraSwitch* portal : root.GetComponentsInChildren<PortalCameraSwitch>())
    portal->PortalCamerasSwitch(status);
}
