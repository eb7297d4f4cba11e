#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "content_store/bundles/version_hash.h"
#include "platform/result.h"

namespace bundles {

// The content manifest: the names of all bundles of a content server and each one's version
// hash. It is the object "AssetBundleManifest" of the manifest bundle.
class AssetBundleManifest {
 public:
  static constexpr std::string_view kObjectName = "AssetBundleManifest";

  struct Entry {
    std::string name;
    VersionHash hash;
  };

  AssetBundleManifest() = default;
  explicit AssetBundleManifest(std::vector<Entry> entries) : entries_(std::move(entries)) {}

  // Every bundle name, in the manifest's order.
  std::vector<std::string> GetAllAssetBundles() const;
  bool Contains(std::string_view name) const;
  // The all-zero (invalid) hash for a name the manifest does not list.
  VersionHash GetAssetBundleHash(std::string_view name) const;
  const std::vector<Entry>& entries() const { return entries_; }

  // The object's bytes: {"bundles": [{"name": "...", "hash": "<32 hex digits>"}, ...]}.
  std::string ToJson() const;
  // Fails for other text, for a hash that is not 32 hexadecimal digits, or for a name listed twice.
  static platform::Result<AssetBundleManifest> FromJson(std::string_view text);

 private:
  std::vector<Entry> entries_;
};

}  // namespace bundles
