#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content_store/bundles/bundle_format.h"
#include "content_store/bundles/bundle_object.h"
#include "content_store/bundles/bundle_object_loader.h"
#include "content_store/bundles/object_load_request.h"
#include "platform/result.h"

namespace bundles {

class AssetBundles;

// A bundle loaded into memory: its object names in order and the objects loaded out of it so
// far. Loading an object twice gives the same object. Once unloaded the bundle loads nothing
// more and, when asked to, lets go of every object loaded from it.
class AssetBundle : public std::enable_shared_from_this<AssetBundle> {
 public:
  AssetBundle(AssetBundles& owner, std::string name, const BundleContents& contents);

  const std::string& name() const { return name_; }
  // The names of the bundle's objects, in the order the bundle lists them.
  std::vector<std::string> GetAllAssetNames() const;
  bool Contains(std::string_view objectName) const;
  bool isLoaded() const { return loaded_; }

  // Loads at once.
  platform::Result<BundleObject> LoadAsset(std::string_view objectName);
  // Loads on a later frame, with progress and a done flag.
  std::shared_ptr<ObjectLoadRequest> LoadAssetAsync(std::string_view objectName);

  // Takes the bundle out of the loaded ones. With `unloadAllLoadedObjects` the bundle also lets
  // go of its objects and fails the loads still waiting; whoever still holds an object keeps it.
  void Unload(bool unloadAllLoadedObjects);

 private:
  AssetBundles& owner_;
  std::string name_;
  bool loaded_ = true;
  // Also keeps the objects loaded so far; released when the bundle is unloaded together with
  // its objects.
  std::unique_ptr<BundleObjectLoader> loader_;
};

}  // namespace bundles
