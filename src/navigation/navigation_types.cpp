/*
 * Describes the navigation components to the engine's type registry, so that their members can be
 * reached by string names. Each Register call names one component and chains the fields,
 * properties and operations it exposes; the one enum is registered with its value names. The
 * strings are separate from the C++ identifiers: renaming a member here leaves its registered name
 * as it was, and changing a string breaks lookups that use the old one.
 */
#include "navigation/navigation_types.h"

#include "engine/reflection/type_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "guide/guide_manager.h"
#include "navigation/back_behaviour.h"
#include "navigation/back_button_registration.h"
#include "navigation/ios_prevent_share.h"
#include "navigation/load_this_scene.h"
#include "navigation/reset_app_script.h"
#include "navigation/set_target_framerate.h"
#include "navigation/state_manager.h"

void RegisterNavigationTypes(engine::TypeRegistry& registry) {
  registry.Register<BackBehaviour>("BackBehaviour")
      .Operation("TryGoBack", &BackBehaviour::TryGoBack)
      .Operation("GoBack", &BackBehaviour::GoBack)
      .Operation("RemoveLastFromBackStack", &BackBehaviour::RemoveLastFromBackStack)
      .Operation("ClearBackStack", &BackBehaviour::ClearBackStack)
      .Operation("RegisterBackBehaviour", &BackBehaviour::RegisterBackBehaviour);
  // Only the reference to the button is exposed; there is no operation to call by name.
  registry.Register<BackButtonRegistration>("BackButtonRegistration")
      .Field("backButton", &BackButtonRegistration::backButton);

  // Operations are found by name alone, so the named load has a name of its own.
  registry.Register<LoadThisScene>("LoadThisScene")
      .Field("scene", &LoadThisScene::scene)
      .Operation("SceneLoad", static_cast<void (LoadThisScene::*)()>(&LoadThisScene::SceneLoad))
      .Operation("SceneLoadByName",
                 static_cast<void (LoadThisScene::*)(std::string)>(&LoadThisScene::SceneLoad))
      .Operation("RestartScene", &LoadThisScene::RestartScene);

  // ResetAppScript::Start looks the guide manager up and assigns it unconditionally, so a
  // guideManager set through this field before then is replaced.
  registry.Register<ResetAppScript>("ResetAppScript")
      .Field("loadingSceneName", &ResetAppScript::loadingSceneName)
      .Field("guideManager", &ResetAppScript::guideManager)
      .Operation("ResetApp", &ResetAppScript::ResetApp);

  // The names map to 0, 1 and 2, the same numbers ChangeState accepts as an index: "Tracking" here
  // is ChangeState(2).
  registry.RegisterEnum<StateManager::State>("StateManager.State",
                                             {{"Idle", StateManager::State::Idle},
                                              {"Scanning", StateManager::State::Scanning},
                                              {"Tracking", StateManager::State::Tracking}});
  // ChangeState takes a plain int and checks its range, while a write to the state field skips
  // that check. Either way the canvases follow in the next Update, which compares state with
  // previousState.
  registry.Register<StateManager>("StateManager")
      .Field("scanningAtStart", &StateManager::scanningAtStart)
      .Field("state", &StateManager::state)
      .Field("previousState", &StateManager::previousState)
      .Field("idleCanvas", &StateManager::idleCanvas)
      .Field("scanningCanvas", &StateManager::scanningCanvas)
      .Field("trackingCanvas", &StateManager::trackingCanvas)
      .Operation("ChangeState", &StateManager::ChangeState);

  // The same number is reachable in two ways. A write to the field only stores it until
  // SetFrameRate runs; a write to the property goes through the setter, which also applies it.
  registry.Register<SetTargetFramerate>("SetTargetFramerate")
      .Field("m_TargetFrameRate", &SetTargetFramerate::m_TargetFrameRate)
      .Property("targetFrameRate", &SetTargetFramerate::targetFrameRate,
                &SetTargetFramerate::SetTargetFrameRateValue)
      .Operation("SetFrameRate", &SetTargetFramerate::SetFrameRate);

  registry.Register<iOS_preventShare>("iOS_preventShare");
}
