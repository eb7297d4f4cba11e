/*
 * Clears the first-run data and the content bundles, then starts the loading scene again.
 */
#include "navigation/reset_app_script.h"

#include "content_store/bundles/asset_bundles.h"
#include "engine/engine.h"
#include "guide/guide_manager.h"
#include "platform/log.h"

void ResetAppScript::Start() { guideManager = engine().FindObjectOfType<GuideManager>(); }

void ResetAppScript::ResetApp() {
  if (guideManager) guideManager->ClearFirstRunCache();
  auto& bundles = engine().system<bundles::AssetBundles>();
  bundles.UnloadAllAssetBundles(true);
  if (!bundles.ClearCache())
    platform::Log::Warning("The content bundle cache could not be cleared completely");
  // Reached even when the cache was not fully cleared: that failure costs a warning, not the
  // restart.
  engine().scenes().LoadSceneAsync(loadingSceneName);
}
