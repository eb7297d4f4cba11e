/*
 * Passes a scene control's request on to the engine's bundle system, loaded objects included.
 */
#include "content_store/registry/unload_asset_bundles.h"

#include "content_store/bundles/asset_bundles.h"
#include "engine/engine.h"

void UnloadAssetBundles::UnloadAllAssetBundles() {
  engine().system<bundles::AssetBundles>().UnloadAllAssetBundles(true);
}
