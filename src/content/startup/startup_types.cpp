/*
 * Makes the start-up components known to the engine's type registry, each under a name, with the
 * fields and operations that can be reached by name. A member left out here stays reachable from
 * C++ only.
 */
#include "content/startup/startup_types.h"

#include "content/startup/content_server_notice.h"
#include "content/startup/initializer.h"
#include "content/startup/registry_overview.h"
#include "engine/animation/animator.h"
#include "engine/reflection/type_registry.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "guide/call_from_code_trigger.h"
#include "localization/localized_text.h"

void RegisterStartupTypes(engine::TypeRegistry& registry) {
  // SceneLoad is registered as an operation because on the offline branches a control calls it,
  // not the start-up sequence.
  registry.Register<Initializer>("Initializer")
      .Field("logoAnimation", &Initializer::logoAnimation)
      .Field("mainSceneName", &Initializer::mainSceneName)
      .Field("loadingText", &Initializer::loadingText)
      .Field("loadingSlider", &Initializer::loadingSlider)
      .Field("noContentSplashTrigger", &Initializer::noContentSplashTrigger)
      .Field("noInternetSplashTrigger", &Initializer::noInternetSplashTrigger)
      .Field("pleaseUpdateSplashTrigger", &Initializer::pleaseUpdateSplashTrigger)
      .Operation("SceneLoad", &Initializer::SceneLoad);

  // Registered by name alone, with no fields or operations.
  registry.Register<ContentServerNotice>("ContentServerNotice");

  registry.Register<RegistryOverview>("RegistryOverview")
      .Field("overviewText", &RegistryOverview::overviewText)
      .Operation("Refresh", &RegistryOverview::Refresh);
}
