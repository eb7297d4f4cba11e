#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "content_store/bundles/version_hash.h"

namespace bundles {

// The versioned bundle cache: bundle files kept by bundle name and version hash in one folder
// of the persistent storage, as <folder>/<name, encoded>/<hash, 32 hex digits>. A version is
// only ever put there whole and checked (Commit), so a broken download never shows up as one.
// Versions of a name stay side by side until the cache is cleared.
class BundleCache {
 public:
  explicit BundleCache(std::filesystem::path folder) : folder_(std::move(folder)) {}

  const std::filesystem::path& folder() const { return folder_; }

  bool IsVersionCached(std::string_view name, VersionHash version) const;
  std::filesystem::path VersionFile(std::string_view name, VersionHash version) const;
  // The versions of a name that are cached, in no particular order.
  std::vector<VersionHash> CachedVersions(std::string_view name) const;

  // A fresh file name for a download of this version, next to where the version will live, so
  // that Commit is a rename. Each call gives a new name; the folder exists afterwards.
  std::filesystem::path NewStagingFile(std::string_view name, VersionHash version);
  // Moves a checked download into place as the version; false (logged) when it cannot.
  bool Commit(const std::filesystem::path& staging, std::string_view name, VersionHash version);
  // Drops one version (a damaged entry); true when it was there.
  bool Remove(std::string_view name, VersionHash version);
  // Drops every cached version and every file written for loaded bundles; true when the folder
  // is empty afterwards.
  bool Clear();

  // Where the video objects of a loaded bundle are written out, by its name and its file's digest.
  std::filesystem::path ObjectFolder(std::string_view name, VersionHash digest) const;

 private:
  std::filesystem::path NameFolder(std::string_view name) const;

  std::filesystem::path folder_;
  unsigned stagingCount_ = 0;
};

}  // namespace bundles
