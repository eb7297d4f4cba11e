/*
 * Finds the registry's settings store and logs entries that cannot be decoded. The store pointer
 * is read anew on each call, so a store set later is seen by the next call.
 */
#include "content_store/registry/stored_records.h"

#include "content_store/registry/asset_bundle_manager.h"
#include "platform/log.h"

namespace Orvanta::SceneManagement {

platform::SettingsStore* RegistryStore(std::string_view operation) {
  platform::SettingsStore* store = AssetBundleManager::settingsStore;
  if (!store)
    platform::Log::Error(std::string(operation) + ": no settings store to keep the registry in");
  return store;
}

void LogUndecodableEntry(std::string_view key, const std::string& reason) {
  platform::Log::Error("Stored entry " + std::string(key) + " could not be decoded: " + reason);
}

}  // namespace Orvanta::SceneManagement
