/*
 * Gathers the type registration of the engine and of the application's subsystems behind one call.
 * Each part brings its own function that takes the registry, and the function here passes the one
 * shared registry to them in turn, the engine's parts first.
 */
#include "app/all_types.h"

#include <mutex>

#include "capture/capture_types.h"
#include "content/loader/loader_types.h"
#include "content/module_display/module_display_types.h"
#include "content/startup/startup_types.h"
#include "content_store/registry/content_store_types.h"
#include "effects/effects_types.h"
#include "effects/interaction/interaction_types.h"
#include "effects/motion/motion_types.h"
#include "engine/animation/animation_types.h"
#include "engine/audio/audio_types.h"
#include "engine/gestures/gesture_types.h"
#include "engine/physics/physics_types.h"
#include "engine/reflection/type_registry.h"
#include "engine/render/render_types.h"
#include "engine/ui/ui_types.h"
#include "engine/video/video_types.h"
#include "guide/guide_types.h"
#include "localization/localization_types.h"
#include "media/media_types.h"
#include "navigation/navigation_types.h"
#include "orientation/orientation_types.h"
#include "tracking/tracking_types.h"

namespace app {

void RegisterAllTypes() {
  // The flag is static, so all callers in the process share it. A later call returns without
  // registering again, and a call from another thread during the first one waits until the lambda
  // is done. Should the lambda throw, the flag stays unset and the next call runs the whole list
  // again from the top.
  static std::once_flag once;
  std::call_once(once, [] {
    auto& registry = engine::TypeRegistry::Instance();
    engine::RegisterRenderTypes(registry);
    engine::RegisterPhysicsTypes(registry);
    engine::RegisterAudioTypes(registry);
    engine::RegisterVideoTypes(registry);
    engine::RegisterUiTypes(registry);
    engine::RegisterAnimationTypes(registry);
    engine::RegisterGestureTypes(registry);
    RegisterLocalizationTypes(registry);
    RegisterGuideTypes(registry);
    RegisterContentStoreTypes(registry);
    RegisterStartupTypes(registry);
    RegisterLoaderTypes(registry);
    RegisterModuleDisplayTypes(registry);
    RegisterNavigationTypes(registry);
    RegisterOrientationTypes(registry);
    RegisterTrackingTypes(registry);
    RegisterCaptureTypes(registry);
    RegisterMediaTypes(registry);
    RegisterMotionTypes(registry);
    RegisterInteractionTypes(registry);
    RegisterEffectsTypes(registry);
  });
}

}  // namespace app
