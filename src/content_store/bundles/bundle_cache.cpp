/*
 * Turns bundle names and version hashes into paths and does the file operations on them. A
 * download takes its path from NewStagingFile and, once filled and checked, becomes a version
 * through the rename in Commit. No index is kept in memory: lookups ask the file system each time,
 * so the folder's content decides what is cached.
 */
#include "content_store/bundles/bundle_cache.h"

#include <unistd.h>

#include <system_error>

#include "content_store/bundles/file_name_encoding.h"
#include "platform/log.h"
#include "platform/storage/file_system.h"

namespace bundles {
namespace fs = std::filesystem;

namespace {
// Encoded names never start with ".", so this folder cannot meet a bundle's.
constexpr std::string_view kObjectFolderName = ".objects";
}  // namespace

fs::path BundleCache::NameFolder(std::string_view name) const {
  return folder_ / EncodeFileName(name);
}

fs::path BundleCache::VersionFile(std::string_view name, VersionHash version) const {
  return NameFolder(name) / version.ToString();
}

bool BundleCache::IsVersionCached(std::string_view name, VersionHash version) const {
  // An empty name encodes to an empty string, which would put the version file directly into the
  // cache folder.
  return version.isValid() && !name.empty() && platform::FileExists(VersionFile(name, version));
}

std::vector<VersionHash> BundleCache::CachedVersions(std::string_view name) const {
  std::vector<VersionHash> versions;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(NameFolder(name), ec)) {
    // Staging files lie in the same folder, so an entry counts only when its whole name parses as
    // a version hash. A name without a folder gives an empty list.
    const auto version = VersionHash::Parse(entry.path().filename().string());
    if (version && entry.is_regular_file(ec)) versions.push_back(*version);
  }
  return versions;
}

fs::path BundleCache::NewStagingFile(std::string_view name, VersionHash version) {
  platform::CreateFolder(NameFolder(name));
  // The process id keeps two runs sharing the folder apart; the count, two downloads of one run.
  return NameFolder(name) / (version.ToString() + ".part-" + std::to_string(::getpid()) + "-" +
                             std::to_string(++stagingCount_));
}

bool BundleCache::Commit(const fs::path& staging, std::string_view name, VersionHash version) {
  std::error_code ec;
  // On a POSIX file system the rename replaces an existing file of that version in one step, so a
  // reader meets either the old file or the new one.
  fs::rename(staging, VersionFile(name, version), ec);
  if (ec) {
    platform::Log::Error("Bundle cache: cannot store " + std::string(name) + " version " +
                         version.ToString() + ": " + ec.message());
    // This comes after the message is built, because it overwrites ec.
    fs::remove(staging, ec);
    return false;
  }
  return true;
}

bool BundleCache::Remove(std::string_view name, VersionHash version) {
  return platform::DeleteFile(VersionFile(name, version));
}

bool BundleCache::Clear() {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder_, ec)) {
    // Each entry has its own error code, so one that cannot be removed is logged and the rest are
    // still tried.
    std::error_code removeError;
    fs::remove_all(entry.path(), removeError);
    if (removeError)
      platform::Log::Error("Bundle cache: cannot remove " + entry.path().string() + ": " +
                           removeError.message());
  }
  // A cache folder that was never created counts as empty.
  return !fs::exists(folder_, ec) || fs::is_empty(folder_, ec);
}

fs::path BundleCache::ObjectFolder(std::string_view name, VersionHash digest) const {
  return folder_ / kObjectFolderName / EncodeFileName(name) / digest.ToString();
}

}  // namespace bundles
