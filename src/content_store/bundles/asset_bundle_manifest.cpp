/*
 * Converts the list of bundle names and version hashes to and from JSON and answers lookups in it.
 * The document structs hold hashes as text, while the manifest holds parsed VersionHash values, so
 * FromJson checks each entry before it builds a manifest. Lookups scan the entries in order.
 */
#include "content_store/bundles/asset_bundle_manifest.h"

#include <algorithm>
#include <set>
#include <tuple>

#include "platform/json/json_mapper.h"

namespace bundles {
namespace {

// Mirrors one JSON entry; the hash stays text here so that FromJson can quote a malformed one in
// its error.
struct EntryDocument {
  std::string name;
  std::string hash;
  static constexpr auto kJsonFields =
      std::make_tuple(platform::JsonField("name", &EntryDocument::name),
                      platform::JsonField("hash", &EntryDocument::hash));
};

struct ManifestDocument {
  std::vector<EntryDocument> bundles;
  static constexpr auto kJsonFields =
      std::make_tuple(platform::JsonField("bundles", &ManifestDocument::bundles));
};

}  // namespace

std::vector<std::string> AssetBundleManifest::GetAllAssetBundles() const {
  std::vector<std::string> names;
  for (const Entry& entry : entries_) names.push_back(entry.name);
  return names;
}

bool AssetBundleManifest::Contains(std::string_view name) const {
  return std::ranges::find(entries_, name, &Entry::name) != entries_.end();
}

// The default hash for an unlisted name is invalid, and AssetBundles::RequestCached refuses it, so
// an unknown bundle fails before any download starts.
VersionHash AssetBundleManifest::GetAssetBundleHash(std::string_view name) const {
  auto found = std::ranges::find(entries_, name, &Entry::name);
  return found == entries_.end() ? VersionHash() : found->hash;
}

std::string AssetBundleManifest::ToJson() const {
  ManifestDocument document;
  for (const Entry& entry : entries_)
    document.bundles.push_back({entry.name, entry.hash.ToString()});
  return platform::ToJson(document, platform::JsonStyle::Pretty);
}

// All or nothing: the first bad entry ends the parse with a failure, and the entries gathered so
// far are dropped.
platform::Result<AssetBundleManifest> AssetBundleManifest::FromJson(std::string_view text) {
  using R = platform::Result<AssetBundleManifest>;
  auto document = platform::FromJson<ManifestDocument>(text);
  if (document.IsError()) return R::Failure("manifest: " + document.Error());
  if (!document.HasRecord()) return R::Failure("manifest: empty document");
  std::vector<Entry> entries;
  std::set<std::string, std::less<>> names;
  for (const EntryDocument& entry : document.Value().bundles) {
    const auto hash = VersionHash::Parse(entry.hash);
    if (!hash)
      return R::Failure("manifest: bundle \"" + entry.name + "\" has the hash \"" + entry.hash +
                        "\", not 32 hexadecimal digits");
    // insert reports false in `second` for a name already in the set: with "a", "b", "a" the third
    // entry fails. Unique names keep the lookups, which stop at the first match, unambiguous.
    if (entry.name.empty() || !names.insert(entry.name).second)
      return R::Failure("manifest: bundle names must be unique and not empty (\"" + entry.name +
                        "\")");
    entries.push_back({entry.name, *hash});
  }
  return R::Success(AssetBundleManifest(std::move(entries)));
}

}  // namespace bundles
