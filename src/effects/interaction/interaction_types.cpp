/*
 * Makes the interaction controls known to the type registry by name, with the fields and
 * operations that can be reached that way. RegisterInteractionTypes passes one registry to two
 * helpers, the first for controls driven by finger gestures and the second for the others.
 */
#include "effects/interaction/interaction_types.h"

#include "effects/interaction/audio_scroll.h"
#include "effects/interaction/camera_move.h"
#include "effects/interaction/camera_switch.h"
#include "effects/interaction/check_3d_object_clicked.h"
#include "effects/interaction/drag_translate_ar.h"
#include "effects/interaction/one_finger_rotate.h"
#include "effects/interaction/swipe_rotate_lift.h"
#include "engine/audio/audio_source.h"
#include "engine/gestures/finger_translate.h"
#include "engine/gestures/gesture_types.h"
#include "engine/physics/collider.h"
#include "engine/reflection/type_registry.h"
#include "engine/render/camera.h"
#include "engine/ui/slider.h"

namespace {

void RegisterFingerControls(engine::TypeRegistry& r) {
  // The builder gets a name so that FingerFilterFields can take it; the class's own fields are
  // then chained to the result.
  auto rotate = r.Register<OneFingerRotate>("OneFingerRotate");
  engine::FingerFilterFields(rotate).Field("speed", &OneFingerRotate::speed);
  auto swipe = r.Register<SwipeRotateLift>("SwipeRotateLift");
  engine::FingerFilterFields(swipe)
      .Field("Camera", &SwipeRotateLift::Camera)
      .Field("useHorizontalRotate", &SwipeRotateLift::useHorizontalRotate)
      .Field("useVerticalTranslate", &SwipeRotateLift::useVerticalTranslate)
      .Field("rotateSpeed", &SwipeRotateLift::rotateSpeed)
      .Field("translateSpeed", &SwipeRotateLift::translateSpeed)
      .Field("minMaxVerticalPosition", &SwipeRotateLift::minMaxVerticalPosition)
      .Field("minSwipeThreshold", &SwipeRotateLift::minSwipeThreshold);
  // FingerTranslate is given as the base type, and only the fields that DragTranslateAR declares
  // itself are listed.
  r.Register<DragTranslateAR, engine::FingerTranslate>("DragTranslateAR")
      .Field("Dampening", &DragTranslateAR::Dampening)
      .Field("useDampening", &DragTranslateAR::useDampening)
      .Field("RemainingDelta", &DragTranslateAR::RemainingDelta);
}

void RegisterControls(engine::TypeRegistry& r) {
  r.Register<Check3DObjectClicked>("Check3DObjectClicked")
      .Field("gameObjectToHit", &Check3DObjectClicked::gameObjectToHit)
      .Field("onClick", &Check3DObjectClicked::onClick);
  // TimeLineOnDrag is private and not registered, so a drag has to be reported through these two
  // operations, begin and then end.
  r.Register<AudioScroll>("AudioScroll")
      .Field("audio", &AudioScroll::audio)
      .Field("TimeLine", &AudioScroll::TimeLine)
      .Operation("TimeLineOnBeginDrag", &AudioScroll::TimeLineOnBeginDrag)
      .Operation("TimeLineOnEndDrag", &AudioScroll::TimeLineOnEndDrag);
  r.Register<CameraSwitch>("CameraSwitch").Operation("FlipCamera", &CameraSwitch::FlipCamera);
  // Only the tuning values are registered; the controller is looked up in Start.
  r.Register<CameraMove>("CameraMove")
      .Field("speed", &CameraMove::speed)
      .Field("jumpSpeed", &CameraMove::jumpSpeed)
      .Field("gravity", &CameraMove::gravity);
}

}  // namespace

void RegisterInteractionTypes(engine::TypeRegistry& r) {
  RegisterFingerControls(r);
  RegisterControls(r);
}
