/*
 * Lists which navigation components, fields and operations can be reached by name.
 * RegisterNavigationTypes is the entry point: it calls RegisterPanels for the panel, effect and
 * link components, then registers back navigation, scene loading, reset, state and frame rate
 * itself. The strings are the lookup keys and are separate from the C++ identifiers, so a member
 * can be renamed without touching them, while a changed string breaks whatever still uses the old
 * one.
 */
#include "navigation/navigation_types.h"

#include "engine/reflection/type_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "guide/guide_manager.h"
#include "navigation/back_behaviour.h"
#include "navigation/back_button_registration.h"
#include "navigation/button_click_circle.h"
#include "navigation/close_splash_screen.h"
#include "navigation/fade_ui.h"
#include "navigation/ios_prevent_share.h"
#include "navigation/load_this_scene.h"
#include "navigation/module_animations.h"
#include "navigation/open_hyperlinks.h"
#include "navigation/open_website.h"
#include "navigation/reset_app_script.h"
#include "navigation/set_target_framerate.h"
#include "navigation/slide_panel.h"
#include "navigation/state_manager.h"

namespace {

// Each chained call adds to the type named by the Register that opens its statement, so a new
// member belongs inside its own type's chain, before the semicolon.
void RegisterPanels(engine::TypeRegistry& r) {
  // The FadeIn and FadeOut overloads, which take a C++ reference and a duration, are not listed.
  // By name, a fade goes through the forms that use fadeTime.
  r.Register<FadeUi>("FadeUi")
      .Field("fadeTime", &FadeUi::fadeTime)
      .Field("thisImage", &FadeUi::thisImage)
      .Field("thisCanvasGroup", &FadeUi::thisCanvasGroup)
      .Field("thisText", &FadeUi::thisText)
      .Operation("FadeInThis", &FadeUi::FadeInThis)
      .Operation("FadeOutThis", &FadeUi::FadeOutThis)
      .Operation("FadeInImage", &FadeUi::FadeInImage)
      .Operation("FadeOutImage", &FadeUi::FadeOutImage)
      .Operation("FadeInCanvasGroup", &FadeUi::FadeInCanvasGroup)
      .Operation("FadeOutCanvasGroup", &FadeUi::FadeOutCanvasGroup)
      .Operation("FadeInText", &FadeUi::FadeInText)
      .Operation("FadeOutText", &FadeUi::FadeOutText);
  r.Register<SlidePanel>("SlidePanel")
      .Field("startFolded", &SlidePanel::startFolded)
      .Field("slideSpeed", &SlidePanel::slideSpeed)
      .Field("isSliding", &SlidePanel::isSliding)
      .Field("folded", &SlidePanel::folded)
      .Operation("ToggleSlide", &SlidePanel::ToggleSlide)
      .Operation("Fold", &SlidePanel::Fold)
      .Operation("Unfold", &SlidePanel::Unfold)
      .Operation("OrientationReset", &SlidePanel::OrientationReset)
      .Operation("SlidingComplete", &SlidePanel::SlidingComplete);
  // Only the settings are listed: Start fills thisImage and imageColor and runs FadeImage itself.
  r.Register<CloseSplashScreen>("CloseSplashScreen")
      .Field("isIntroScreen", &CloseSplashScreen::isIntroScreen)
      .Field("duration", &CloseSplashScreen::duration)
      .Field("fadeOutDuration", &CloseSplashScreen::fadeOutDuration);
  using M = ModuleAnimations;
  // The measured heights, positions and alphas are left out, as Start and CalculateFinalHeight
  // compute them. Expand needs its speed as an argument from the caller.
  r.Register<M>("ModuleAnimations")
      .Field("contentPanel", &M::contentPanel)
      .Field("fixedPanel", &M::fixedPanel)
      .Field("datasetTitle", &M::datasetTitle)
      .Field("datasetImage", &M::datasetImage)
      .Field("initialRatio", &M::initialRatio)
      .Field("isExpanded", &M::isExpanded)
      .Operation("CalculateFinalHeight", &M::CalculateFinalHeight)
      .Operation("Expand", &M::Expand);
  // Start already connects OnPointerUp to the button's click, so connecting it to the same button
  // in the scene as well would run it twice per click.
  r.Register<ButtonClickCircle>("ButtonClickCircle")
      .Field("fadeTime", &ButtonClickCircle::fadeTime)
      .Field("scaleMultiplier", &ButtonClickCircle::scaleMultiplier)
      .Operation("OnPointerUp", &ButtonClickCircle::OnPointerUp);
  // The event is registered as a field. Opening a link has no operation, as it begins with a touch
  // in OnPointerDown.
  r.Register<OpenHyperlinks>("OpenHyperlinks")
      .Field("noLinkClicked", &OpenHyperlinks::noLinkClicked);
  // OpenURL is overloaded, so the casts pick one form each, and the form taking an address gets a
  // name of its own. OpenStoreLinks keeps its string parameter although it ignores the value.
  r.Register<OpenWebsite>("OpenWebsite")
      .Field("urlString", &OpenWebsite::urlString)
      .Operation("OpenURL", static_cast<void (OpenWebsite::*)()>(&OpenWebsite::OpenURL))
      .Operation("OpenURLString",
                 static_cast<void (OpenWebsite::*)(const std::string&)>(&OpenWebsite::OpenURL))
      .Operation("OpenStoreLinks", &OpenWebsite::OpenStoreLinks);
}

}  // namespace

void RegisterNavigationTypes(engine::TypeRegistry& registry) {
  RegisterPanels(registry);
  // AddToBackStack, which takes an event and its owner by C++ reference, is not listed; by name, a
  // push goes through RegisterBackBehaviour with a button.
  registry.Register<BackBehaviour>("BackBehaviour")
      .Operation("TryGoBack", &BackBehaviour::TryGoBack)
      .Operation("GoBack", &BackBehaviour::GoBack)
      .Operation("RemoveLastFromBackStack", &BackBehaviour::RemoveLastFromBackStack)
      .Operation("ClearBackStack", &BackBehaviour::ClearBackStack)
      .Operation("RegisterBackBehaviour", &BackBehaviour::RegisterBackBehaviour);
  // No operations are needed, since the component acts when it is enabled and disabled.
  registry.Register<BackButtonRegistration>("BackButtonRegistration")
      .Field("backButton", &BackButtonRegistration::backButton);

  // Operations are found by name alone, so the named load has a name of its own.
  registry.Register<LoadThisScene>("LoadThisScene")
      .Field("scene", &LoadThisScene::scene)
      .Operation("SceneLoad", static_cast<void (LoadThisScene::*)()>(&LoadThisScene::SceneLoad))
      .Operation("SceneLoadByName",
                 static_cast<void (LoadThisScene::*)(std::string)>(&LoadThisScene::SceneLoad))
      .Operation("RestartScene", &LoadThisScene::RestartScene);

  registry.Register<ResetAppScript>("ResetAppScript")
      .Field("loadingSceneName", &ResetAppScript::loadingSceneName)
      .Field("guideManager", &ResetAppScript::guideManager)
      .Operation("ResetApp", &ResetAppScript::ResetApp);

  // Ties each text to its enum value; a state added to the enum needs a pair here before it can be
  // named.
  registry.RegisterEnum<StateManager::State>("StateManager.State",
                                             {{"Idle", StateManager::State::Idle},
                                              {"Scanning", StateManager::State::Scanning},
                                              {"Tracking", StateManager::State::Tracking}});
  registry.Register<StateManager>("StateManager")
      .Field("scanningAtStart", &StateManager::scanningAtStart)
      .Field("state", &StateManager::state)
      .Field("previousState", &StateManager::previousState)
      .Field("idleCanvas", &StateManager::idleCanvas)
      .Field("scanningCanvas", &StateManager::scanningCanvas)
      .Field("trackingCanvas", &StateManager::trackingCanvas)
      .Operation("ChangeState", &StateManager::ChangeState);

  // The stored field and the property are separate entries: writing targetFrameRate goes through
  // SetTargetFrameRateValue, while writing m_TargetFrameRate sets the member directly.
  registry.Register<SetTargetFramerate>("SetTargetFramerate")
      .Field("m_TargetFrameRate", &SetTargetFramerate::m_TargetFrameRate)
      .Property("targetFrameRate", &SetTargetFramerate::targetFrameRate,
                &SetTargetFramerate::SetTargetFrameRateValue)
      .Operation("SetFrameRate", &SetTargetFramerate::SetFrameRate);

  registry.Register<iOS_preventShare>("iOS_preventShare");
}
