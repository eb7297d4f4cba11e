/*
 * Registers the orientation enums and components with the engine's type registry, giving each a
 * string name with its fields and operations. The enums are registered first, then the listener,
 * the manager, the elements and the layout freezer. The names are plain strings, so renaming a C++
 * member leaves its registered name unchanged, and a new member stays unregistered until it gets
 * an entry here.
 */
#include "orientation/orientation_types.h"

#include "engine/reflection/type_registry.h"
#include "engine/ui/aspect_ratio_fitter.h"
#include "engine/ui/canvas.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "orientation/anchor_presets.h"
#include "orientation/disable_layout_elements.h"
#include "orientation/ui_orientation_element.h"
#include "orientation/ui_orientation_event_listener.h"
#include "orientation/ui_orientation_manager.h"

namespace {

// Every enumerator is listed by hand, so a value added to one of these enums needs its own pair
// here too.
void RegisterScreenEnums(engine::TypeRegistry& r) {
  using D = engine::DeviceOrientation;
  r.RegisterEnum<D>("DeviceOrientation", {{"Unknown", D::Unknown},
                                          {"Portrait", D::Portrait},
                                          {"PortraitUpsideDown", D::PortraitUpsideDown},
                                          {"LandscapeLeft", D::LandscapeLeft},
                                          {"LandscapeRight", D::LandscapeRight},
                                          {"FaceUp", D::FaceUp},
                                          {"FaceDown", D::FaceDown}});
  using P = Tolt::AnchorPreset;
  // No field registered below has this type; the anchor code uses it directly.
  r.RegisterEnum<P>("AnchorPreset", {{"UpperLeft", P::UpperLeft},
                                     {"UpperCenter", P::UpperCenter},
                                     {"UpperRight", P::UpperRight},
                                     {"MiddleLeft", P::MiddleLeft},
                                     {"MiddleCenter", P::MiddleCenter},
                                     {"MiddleRight", P::MiddleRight},
                                     {"LowerLeft", P::LowerLeft},
                                     {"LowerCenter", P::LowerCenter},
                                     {"LowerRight", P::LowerRight},
                                     {"VertStretchLeft", P::VertStretchLeft},
                                     {"VertStretchRight", P::VertStretchRight},
                                     {"VertStretchCenter", P::VertStretchCenter},
                                     {"HorStretchTop", P::HorStretchTop},
                                     {"HorStretchCenter", P::HorStretchCenter},
                                     {"HorStretchBottom", P::HorStretchBottom},
                                     {"StretchAll", P::StretchAll}});
  using O = UIOrientationElement::UIOrientation;
  // The name carries the enclosing class, as the enum is nested in UIOrientationElement.
  r.RegisterEnum<O>("UIOrientationElement.UIOrientation", {{"Portrait", O::Portrait},
                                                           {"LandscapeLeft", O::LandscapeLeft},
                                                           {"LandscapeRight", O::LandscapeRight}});
}

}  // namespace

void RegisterOrientationTypes(engine::TypeRegistry& r) {
  RegisterScreenEnums(r);
  using L = UIOrientationEventListener;
  // The field debug is the switch for logging, not the private method Debug, which differs only in
  // case. A value of simulate set before Start is lost, because Start resets it to false. A change
  // to allowLandscape takes effect when Restart next passes it to the screen.
  // AllowScreenOrientation is left out of the operations, so by name the permitted directions
  // change only through Restart and Stop.
  r.Register<L>("UIOrientationEventListener")
      .Field("debug", &L::debug)
      .Field("simulate", &L::simulate)
      .Field("simulatedOrientation", &L::simulatedOrientation)
      .Field("allowLandscape", &L::allowLandscape)
      .Field("OnPortrait", &L::OnPortrait)
      .Field("OnLandscapeLeft", &L::OnLandscapeLeft)
      .Field("OnLandscapeRight", &L::OnLandscapeRight)
      .Field("OnRectTransformDimensionsChangeListeners",
             &L::OnRectTransformDimensionsChangeListeners)
      .Field("myDeviceOrientation", &L::myDeviceOrientation)
      .Operation("Restart", &L::Restart)
      .Operation("Stop", &L::Stop)
      .Operation("SwitchToPortrait", &L::SwitchToPortrait)
      .Operation("UIOrientationEvents", &L::UIOrientationEvents);
  // The element list is cleared and refilled in Awake, so entries stored earlier do not last. The
  // three operations take no arguments and correspond to the listener's three orientation events.
  r.Register<UIOrientationManager>("UIOrientationManager")
      .Field("uIOrientationElements", &UIOrientationManager::uIOrientationElements)
      .Operation("Portrait", &UIOrientationManager::Portrait)
      .Operation("LandscapeLeft", &UIOrientationManager::LandscapeLeft)
      .Operation("LandscapeRight", &UIOrientationManager::LandscapeRight);
  using E = UIOrientationElement;
  // Start overwrites all four fields: it looks up the canvas and the freezer, gathers the child
  // rectangles again and sets uiOrientation to Portrait, whatever was stored in them.
  r.Register<E>("UIOrientationElement")
      .Field("uiElements", &E::uiElements)
      .Field("disableLayoutElements", &E::disableLayoutElements)
      .Field("canvas", &E::canvas)
      .Field("uiOrientation", &E::uiOrientation)
      .Operation("Portrait", &E::Portrait)
      .Operation("LandscapeLeft", &E::LandscapeLeft)
      .Operation("LandscapeRight", &E::LandscapeRight);
  using F = DisableLayoutElements;
  // The four lists are filled again in Start. RedrawLayouts is the one operation of this class
  // that takes an argument; DelayedDisable, which returns a routine, is reached only through the
  // other two.
  r.Register<F>("DisableLayoutElements")
      .Field("contentSizeFitters", &F::contentSizeFitters)
      .Field("layoutGroups", &F::layoutGroups)
      .Field("layoutElements", &F::layoutElements)
      .Field("aspectRatioFitters", &F::aspectRatioFitters)
      .Operation("RedrawLayouts", &F::RedrawLayouts)
      .Operation("DisableLayouts", &F::DisableLayouts);
}
