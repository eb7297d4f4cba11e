/*
 * Ties the tracking components to the names that scene and template data use for them: for a
 * class, the fields that can be set and the operations that can be called, and for an enum, the
 * text of its values. The quoted strings are the contract with stored data, while the member
 * pointers beside them follow the C++ code. Three helpers fill the registry by subject; the public
 * function runs them and then adds the target manager itself. Enums and base classes are
 * registered ahead of the classes that build on them.
 */
#include "tracking/tracking_types.h"

#include "engine/core/game_object.h"
#include "engine/reflection/type_registry.h"
#include "engine/render/camera.h"
#include "tracking/camera/ar_session.h"
#include "tracking/image_targets/image_tracker_behaviour.h"
#include "tracking/image_targets/make_image_target.h"
#include "tracking/image_targets/multi_target_part_controller.h"
#include "tracking/image_targets/simultaneous_target_num_setter.h"
#include "tracking/listeners/ar_camera_event_listener.h"
#include "tracking/listeners/base_event_listener.h"
#include "tracking/listeners/camera_torch.h"
#include "tracking/listeners/tracking_manager.h"
#include "tracking/object_targets/object_target_controller.h"
#include "tracking/object_targets/object_tracker_behaviour.h"
#include "tracking/targets/target_manager.h"

namespace {

// ImageTargetController goes in before MultiTargetPartController, which names it as its base; keep
// a base above its subclasses when adding a type.
void RegisterImageTargets(engine::TypeRegistry& r) {
  using Controller = ImageTargetController;
  // The value names are separate text, so renaming an enumerator in C++ leaves data readable,
  // while changing a string here breaks data that spells the old one.
  r.RegisterEnum<Controller::TargetType>(
      "ImageTargetController.TargetType",
      {{"LocalImage", Controller::TargetType::LocalImage},
       {"LocalTargetData", Controller::TargetType::LocalTargetData},
       {"Cloud", Controller::TargetType::Cloud}});
  // The class name in front keeps this enum apart from ObjectTargetController.PathType, whose
  // values differ: PersistentData is registered only here, Unchanged only there.
  r.RegisterEnum<Controller::PathType>("ImageTargetController.PathType",
                                       {{"Absolute", Controller::PathType::Absolute},
                                        {"StreamingAssets", Controller::PathType::StreamingAssets},
                                        {"PersistentData", Controller::PathType::PersistentData}});
  // simultaneousNum is a property, so a write by name goes through SetSimultaneousNum instead of
  // straight into a member.
  r.Register<ImageTrackerBehaviour>("ImageTrackerBehaviour")
      .Field("arCamera", &ImageTrackerBehaviour::arCamera)
      .Operation("StartTracker", &ImageTrackerBehaviour::StartTracker)
      .Operation("StopTracker", &ImageTrackerBehaviour::StopTracker)
      .Property("simultaneousNum", &ImageTrackerBehaviour::simultaneousNum,
                &ImageTrackerBehaviour::SetSimultaneousNum);
  r.Register<Controller>("ImageTargetController")
      .Field("TargetName", &Controller::TargetName)
      .Field("TargetPath", &Controller::TargetPath)
      .Field("TargetSize", &Controller::TargetSize)
      .Field("Type", &Controller::Type)
      .Field("ImageTracker", &Controller::ImageTracker)
      .Field("targetType", &Controller::targetType)
      .Field("xFlip", &Controller::xFlip)
      .Operation("SetXFlip", &Controller::SetXFlip);
  // The second template argument is the base class, so only the member this class adds is listed.
  r.Register<MultiTargetPartController, Controller>("MultiTargetPartController")
      .Field("relativeContentPosition", &MultiTargetPartController::relativeContentPosition);
  r.Register<SimultaneousTargetNumSetter>("SimultaneousTargetNumSetter")
      .Field("simultaneousTargets", &SimultaneousTargetNumSetter::simultaneousTargets);
  r.Register<MakeImageTarget>("MakeImageTarget");
  r.Register<ARSession>("ARSession")
      .Field("arCamera", &ARSession::arCamera)
      .Operation("FlipCamera", &ARSession::FlipCamera);
}

void RegisterListeners(engine::TypeRegistry& r) {
  r.Register<BaseEventListener>("BaseEventListener")
      .Field("debug", &BaseEventListener::debug)
      .Field("maxVideosToCache", &BaseEventListener::maxVideosToCache)
      .Field("autoLoadContent", &BaseEventListener::autoLoadContent)
      .Field("disableChildrenOnLost", &BaseEventListener::disableChildrenOnLost)
      .Field("ImageFound", &BaseEventListener::ImageFound)
      .Field("ImageLost", &BaseEventListener::ImageLost)
      .Field("controllerList", &BaseEventListener::controllerList)
      .Field("content", &BaseEventListener::content);
  // These two add no names of their own; they are registered so that data can ask for the subclass
  // itself.
  r.Register<ImageTargetEventListener, BaseEventListener>("ImageTargetEventListener");
  r.Register<MultiTargetEventListener, BaseEventListener>("MultiTargetEventListener");
  // Registered without a base: its ImageFound and ImageLost are members of its own, not those of
  // BaseEventListener, and so are listed again.
  r.Register<ARCameraEventListener>("ARCameraEventListener")
      .Field("idleTimer", &ARCameraEventListener::idleTimer)
      .Field("idleTimerEnabled", &ARCameraEventListener::idleTimerEnabled)
      .Field("invokeImageLostAtStart", &ARCameraEventListener::invokeImageLostAtStart)
      .Field("startPaused", &ARCameraEventListener::startPaused)
      .Field("ImageFound", &ARCameraEventListener::ImageFound)
      .Field("ImageLost", &ARCameraEventListener::ImageLost)
      .Field("OnIdle", &ARCameraEventListener::OnIdle)
      .Operation("PauseTracking", &ARCameraEventListener::PauseTracking)
      .Operation("ResumeTracking", &ARCameraEventListener::ResumeTracking)
      .Operation("RestartIdleTimer", &ARCameraEventListener::RestartIdleTimer)
      .Operation("StopIdleTimer", &ARCameraEventListener::StopIdleTimer);
  r.Register<TrackingManager>("TrackingManager")
      .Operation("PauseTracking", &TrackingManager::PauseTracking)
      .Operation("ResumeTracking", &TrackingManager::ResumeTracking);
  r.Register<CameraTorch>("CameraTorch")
      .Field("isOn", &CameraTorch::isOn)
      .Operation("ToggleTorch", &CameraTorch::ToggleTorch);
}

// Controller means ObjectTargetController here but ImageTargetController in RegisterImageTargets,
// so a line moved between the two functions registers a member of a different class.
void RegisterObjectTargets(engine::TypeRegistry& r) {
  using Controller = ObjectTargetController;
  using Behaviour = ObjectTrackerBehaviour;
  r.RegisterEnum<Controller::PathType>("ObjectTargetController.PathType",
                                       {{"Absolute", Controller::PathType::Absolute},
                                        {"StreamingAssets", Controller::PathType::StreamingAssets},
                                        {"Unchanged", Controller::PathType::Unchanged}});
  r.RegisterEnum<Behaviour::CenterMode>("ObjectTrackerBehaviour.CenterMode",
                                        {{"SpecificTarget", Behaviour::CenterMode::SpecificTarget},
                                         {"FirstTarget", Behaviour::CenterMode::FirstTarget},
                                         {"Camera", Behaviour::CenterMode::Camera}});
  // SimultaneousNum is a plain field with a capital S, unlike the image tracker's simultaneousNum
  // property; data must use the spelling of the tracker it addresses.
  r.Register<Behaviour>("ObjectTrackerBehaviour")
      .Field("SimultaneousNum", &Behaviour::SimultaneousNum)
      .Field("CenterTarget", &Behaviour::CenterTarget)
      .Field("CenterImageTarget", &Behaviour::CenterImageTarget)
      .Field("TargetCamera", &Behaviour::TargetCamera)
      .Operation("StartTracker", &Behaviour::StartTracker)
      .Operation("StopTracker", &Behaviour::StopTracker);
  r.Register<Controller>("ObjectTargetController")
      .Field("ObjPath", &Controller::ObjPath)
      .Field("MtlPath", &Controller::MtlPath)
      .Field("JpgPath", &Controller::JpgPath)
      .Field("Storage", &Controller::Storage)
      .Field("Tracker", &Controller::Tracker);
}

}  // namespace

// Must run before data that names these types is decoded, since the names are unknown to the
// registry until then.
void RegisterTrackingTypes(engine::TypeRegistry& registry) {
  RegisterImageTargets(registry);
  RegisterListeners(registry);
  RegisterObjectTargets(registry);
  // Only what data may set or call is named. The videoPlayers map is run-time state, and
  // CreateTrackableObject and AddVideoPlayer take C++ references, so they stay reachable from code
  // alone; ActivateSpecificDataset takes just a string.
  registry.Register<TargetManager>("TargetManager")
      .Field("contentLoader", &TargetManager::contentLoader)
      .Field("videosCount", &TargetManager::videosCount)
      .Field("videosToCache", &TargetManager::videosToCache)
      .Operation("ActivateSpecificDataset", &TargetManager::ActivateSpecificDataset);
}
