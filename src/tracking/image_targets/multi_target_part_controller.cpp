/*
 * Lets one picture of a group move the object above it instead of itself. Start notes where the
 * parent lies as seen from this part, and each tracked pose is then written to the parent,
 * followed by a shift along the parent's own axes by that offset.
 */
#include "tracking/image_targets/multi_target_part_controller.h"

#include "engine/core/transform.h"
#include "platform/log.h"
#include "tracking/ar_engine/pose_to_transform.h"
#include "tracking/listeners/base_event_listener.h"

void MultiTargetPartController::Start() {
  ImageTargetController::Start();
  engine::Transform* parent = transform().parent();
  if (!parent) {
    platform::Log::Warning("MultiTargetPartController on " + name() +
                           " has no target object above it");
    return;
  }
  // With both unrotated, a part at x = 2 below a parent at 0 stores -2, so the parent lands two
  // units to the left of the picture.
  relativeContentPosition = engine::Quaternion::Inverse(transform().rotation()) *
                            (parent->position() - transform().position());
  if (!parent->gameObject().GetComponent<BaseEventListener>()) platform::Log::Info("Content null");
}

void MultiTargetPartController::OnTracking(const engine::Matrix4x4& pose) {
  engine::Transform* parent = transform().parent();
  if (!parent) return;
  tracking::PoseToTransform(tracking::ToPose(pose), *parent);
  // The pose has just rewritten the scale, so the flip does not alternate between reports.
  if (xFlip) {
    engine::Vector3 scale = parent->localScale();
    scale.x = -scale.x;
    parent->SetLocalScale(scale);
  }
  const engine::Vector3& offset = relativeContentPosition;
  parent->SetPosition(parent->position() + parent->right() * offset.x + parent->up() * offset.y +
                      parent->forward() * offset.z);
}
