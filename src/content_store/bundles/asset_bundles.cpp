/*
 * Carries bundle requests from the call to a loaded AssetBundle. The request methods only queue a
 * Transfer, and the poll phase moves each one on, reading either the cached file or the finished
 * download. Both ways meet in Open, which checks and decodes the bytes and adds the bundle to
 * loaded_, where it stays until Forget. Object loads queued by bundles run after the transfers in
 * the same phase. A request refused at once comes back already failed and never enters the queue.
 */
#include "content_store/bundles/asset_bundles.h"

#include <algorithm>

#include "content_store/bundles/bundle_address.h"
#include "platform/checksum.h"
#include "platform/log.h"
#include "platform/storage/file_system.h"
#include "platform/web/web_service.h"

namespace bundles {
namespace {

// Fills eight digits from the right, the lowest four bits last, so 0x1A2B becomes "00001a2b".
std::string ChecksumText(std::uint32_t value) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text(8, '0');
  for (int i = 0; i < 8; ++i) text[7 - i] = kDigits[(value >> (4 * i)) & 0xF];
  return text;
}

}  // namespace

// The cache goes under the cache path if the platform gives one, otherwise under the persistent
// data path.
AssetBundles::AssetBundles(engine::Engine& engine)
    : engine_(engine),
      cache_((engine.services().cachePath.empty() ? engine.services().persistentDataPath
                                                  : engine.services().cachePath) /
             kCacheFolderName) {}

AssetBundles::~AssetBundles() {
  // A bundle someone still holds must not keep the engine's objects (templates) past the engine.
  UnloadAllAssetBundles(true);
}

// Gives the caller a request that has already failed, so a refusal is handled like any other
// failed transfer.
std::shared_ptr<BundleRequest> AssetBundles::Failed(std::string address, std::string error) {
  auto request = std::make_shared<BundleRequest>(std::move(address));
  request->FailTransfer(std::move(error));
  return request;
}

std::shared_ptr<BundleRequest> AssetBundles::RequestCached(std::string address, VersionHash version,
                                                           std::uint32_t checksum) {
  // The name is worked out in its own statement: within the call below, the address could be moved
  // from before it is read, as the order of arguments is unspecified.
  std::string name = BundleNameFromAddress(address);
  return RequestCached(std::move(address), std::move(name), version, checksum);
}

std::shared_ptr<BundleRequest> AssetBundles::RequestCached(std::string address,
                                                           std::string bundleName,
                                                           VersionHash version,
                                                           std::uint32_t checksum) {
  if (!version.isValid())
    return Failed(std::move(address), "no version given for bundle " + bundleName);
  if (engine_.services().persistentDataPath.empty())
    return Failed(std::move(address), "no persistent storage folder for the bundle cache");
  // The request gets a copy of the address because the download below, or its refusal, still needs
  // it.
  Transfer transfer{.request = std::make_shared<BundleRequest>(address),
                    .name = std::move(bundleName),
                    .version = version,
                    .checksum = checksum};
  // On a hit transfer.web stays empty, which is how Advance knows to read the cache, and no web
  // service is needed. Two requests for the same uncached version each download into a staging
  // file of their own.
  if (!cache_.IsVersionCached(transfer.name, version)) {
    if (!engine_.services().web) return Failed(std::move(address), "no web service");
    transfer.staging = cache_.NewStagingFile(transfer.name, version);
    transfer.web = engine_.services().web->GetToFile(std::move(address), transfer.staging,
                                                     platform::WebPurpose::Bundle);
  }
  auto request = transfer.request;
  transfers_.push_back(std::move(transfer));
  return request;
}

// Leaves the version invalid and the staging path empty. FinishDownload takes the empty path to
// mean that the bytes are in memory and nothing is to be stored.
std::shared_ptr<BundleRequest> AssetBundles::Request(std::string address) {
  if (!engine_.services().web) return Failed(std::move(address), "no web service");
  Transfer transfer{.request = std::make_shared<BundleRequest>(address),
                    .name = BundleNameFromAddress(address)};
  transfer.web = engine_.services().web->Get(std::move(address), platform::WebPurpose::Bundle);
  auto request = transfer.request;
  transfers_.push_back(std::move(transfer));
  return request;
}

// Without a persistent folder nothing counts as cached, in line with RequestCached, which refuses
// such requests.
bool AssetBundles::IsVersionCached(std::string_view bundleName, VersionHash version) const {
  return !engine_.services().persistentDataPath.empty() &&
         cache_.IsVersionCached(bundleName, version);
}

bool AssetBundles::ClearCache() {
  if (engine_.services().persistentDataPath.empty()) return true;
  return cache_.Clear();
}

void AssetBundles::UnloadAllAssetBundles(bool unloadAllObjects) {
  // Unload takes each bundle out of loaded_, so work on a copy.
  for (const auto& bundle : std::vector(loaded_)) bundle->Unload(unloadAllObjects);
}

std::vector<std::shared_ptr<AssetBundle>> AssetBundles::GetAllLoadedAssetBundles() const {
  return loaded_;
}

// Compares addresses, not names, since two requests for one bundle give two bundles of the same
// name. This drops the list's share of the bundle, which destroys it if nobody else holds one.
void AssetBundles::Forget(const AssetBundle& bundle) {
  std::erase_if(loaded_, [&](const auto& held) { return held.get() == &bundle; });
}

ObjectDecodingContext AssetBundles::DecodingContext(const std::string& bundleName,
                                                    VersionHash digest) {
  return {engine_, engine_.services().imageCodec, engine_.services().audioDecoder,
          cache_.ObjectFolder(bundleName, digest), bundleName};
}

// The queue shares ownership of the bundle, so it lives until the load has run even if the caller
// lets go of it.
void AssetBundles::QueueObjectLoad(std::shared_ptr<AssetBundle> bundle, std::string objectName,
                                   std::shared_ptr<ObjectLoadRequest> request) {
  objectLoads_.push_back({std::move(bundle), std::move(objectName), std::move(request)});
}

void AssetBundles::OnFramePhase(engine::FramePhase phase) {
  if (phase != engine::FramePhase::Poll) return;
  // Finishing a request may start another (a caller's callback); those wait for the next frame.
  std::vector<Transfer> running = std::move(transfers_);
  // A moved-from vector is only guaranteed to be valid, not empty, so it is cleared before new
  // transfers are added.
  transfers_.clear();
  for (Transfer& transfer : running)
    if (!Advance(transfer)) transfers_.push_back(std::move(transfer));
  // Comes last so that an object load queued while a request finishes above still runs in this
  // phase.
  RunObjectLoads();
}

bool AssetBundles::Advance(Transfer& transfer) {
  if (!transfer.web) {
    FinishFromCache(transfer);
    return true;
  }
  if (!transfer.web->isDone()) {
    // Held below 1 because the bytes must still be checked and decoded once they are here: 0.5
    // passes unchanged, 1.0 shows as 0.99.
    transfer.request->SetProgress(std::min(transfer.web->progress(), 0.99f));
    return false;
  }
  FinishDownload(transfer);
  return true;
}

// Reads the file now, not when the request was made, so a version cleared in between fails here. A
// checksum that does not match also counts as damage and removes the entry.
void AssetBundles::FinishFromCache(Transfer& transfer) {
  const auto file = cache_.VersionFile(transfer.name, transfer.version);
  auto bytes = platform::ReadFileBytes(file);
  auto bundle = bytes ? Open(transfer.name, std::move(bytes).Value(), transfer.checksum)
                      : platform::Result<std::shared_ptr<AssetBundle>>::Failure(bytes.Error());
  if (!bundle) {
    // A damaged entry would fail every later request too; without it the next one downloads.
    cache_.Remove(transfer.name, transfer.version);
    const std::string reason = "cached version " + transfer.version.ToString() + " of bundle " +
                               transfer.name +
                               " is unusable and was removed from the cache: " + bundle.Error();
    platform::Log::Warning("Bundle cache: " + reason);
    transfer.request->FailLoad(reason);
    return;
  }
  transfer.request->Succeed(std::move(bundle).Value(), true);
}

// Tells two failures apart: FailTransfer when the web request reports an error, FailLoad when the
// bytes arrived but cannot be read or opened.
void AssetBundles::FinishDownload(Transfer& transfer) {
  const platform::WebRequest& web = *transfer.web;
  if (!web.error().empty()) {
    if (!transfer.staging.empty()) platform::DeleteFile(transfer.staging);
    transfer.request->FailTransfer(web.error());
    return;
  }
  std::vector<std::uint8_t> bytes;
  if (transfer.staging.empty()) {
    bytes.assign(web.bytes().begin(), web.bytes().end());
  } else if (auto stored = platform::ReadFileBytes(transfer.staging)) {
    bytes = std::move(stored).Value();
  } else {
    transfer.request->FailLoad("the download of bundle " + transfer.name +
                               " cannot be read: " + stored.Error());
    return;
  }
  auto bundle = Open(transfer.name, std::move(bytes), transfer.checksum);
  if (!bundle) {
    if (!transfer.staging.empty()) platform::DeleteFile(transfer.staging);
    transfer.request->FailLoad("the download of bundle " + transfer.name +
                               " is no usable bundle: " + bundle.Error());
    return;
  }
  // Stored only after Open has accepted the bytes, which keeps bad downloads out of the cache. The
  // bundle is already open from memory, so the request succeeds whether or not Commit could store
  // it.
  if (!transfer.staging.empty()) cache_.Commit(transfer.staging, transfer.name, transfer.version);
  transfer.request->Succeed(std::move(bundle).Value(), false);
}

// A checksum of 0 means none was given and skips that check. Only a bundle that passes both the
// checksum and the decoding reaches loaded_.
platform::Result<std::shared_ptr<AssetBundle>> AssetBundles::Open(const std::string& name,
                                                                  std::vector<std::uint8_t> bytes,
                                                                  std::uint32_t checksum) {
  using R = platform::Result<std::shared_ptr<AssetBundle>>;
  if (checksum != 0 && platform::Crc32(bytes) != checksum)
    return R::Failure("checksum " + ChecksumText(platform::Crc32(bytes)) + " is not the expected " +
                      ChecksumText(checksum));
  auto contents = DecodeBundle(std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes)));
  if (!contents) return R::Failure(contents.Error());
  auto bundle = std::make_shared<AssetBundle>(*this, name, contents.Value());
  loaded_.push_back(bundle);
  return R::Success(std::move(bundle));
}

// Works on the queue as it stands now; loads asked for while these finish wait for the next frame.
// A failed load still completes its request, with the error.
void AssetBundles::RunObjectLoads() {
  std::vector<ObjectLoad> due = std::move(objectLoads_);
  objectLoads_.clear();
  for (ObjectLoad& load : due) {
    auto made = load.bundle->LoadAsset(load.objectName);
    if (made)
      load.request->Finish(std::move(made).Value());
    else
      load.request->Complete(made.Error());
  }
}

}  // namespace bundles
