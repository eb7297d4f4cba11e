/*
 * Binds UnloadAssetBundles and its operation to text names, which do not follow a rename of the
 * C++ identifiers.
 */
#include "content_store/registry/content_store_types.h"

#include "content_store/registry/unload_asset_bundles.h"
#include "engine/reflection/type_registry.h"

void RegisterContentStoreTypes(engine::TypeRegistry& registry) {
  registry.Register<UnloadAssetBundles>("UnloadAssetBundles")
      .Operation("UnloadAllAssetBundles", &UnloadAssetBundles::UnloadAllAssetBundles);
}
