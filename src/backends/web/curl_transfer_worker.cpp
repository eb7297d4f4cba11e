/*
 * Callers leave starts and cancellations in lists under a mutex and wake the worker loop, which
 * takes the lists over, lets libcurl advance and puts outcomes and progress into the event record
 * that TakeEvents empties. A start may be answered from the cache without reaching libcurl, and a
 * finished transfer may be started again under the same id. The map of transfers belongs to the
 * loop until the destructor has joined the thread.
 */
#include "backends/web/curl_transfer_worker.h"

#include "platform/log.h"

namespace platform {
namespace {

// Upper bound of one wait; libcurl wakes earlier for its own timers and for posted work.
constexpr int kIdleWaitMs = 1000;

CURLM* CreateMulti() {
  // A local static, so the global set-up runs once per process however many workers are made, and
  // later ones see the same result.
  static const CURLcode initialized = curl_global_init(CURL_GLOBAL_DEFAULT);
  CURLM* multi = initialized == CURLE_OK ? curl_multi_init() : nullptr;
  if (!multi) Log::Error("Web transfers unavailable: libcurl did not initialise");
  return multi;
}

}  // namespace

CurlTransferWorker::CurlTransferWorker(WebSettings settings)
    : settings_(std::move(settings)),
      cache_(settings_.httpCacheFolder.empty()
                 ? std::nullopt
                 : std::optional<HttpCache>(settings_.httpCacheFolder)),
      multi_(CreateMulti()) {
  // No thread runs without a multi handle; Start then posts a failed outcome itself.
  if (!multi_) return;
  curl_multi_setopt(multi_, CURLMOPT_MAX_TOTAL_CONNECTIONS, settings_.maxConnections);
  // All transfers share the multi handle's connections; those to one HTTP/2 server share one.
  curl_multi_setopt(multi_, CURLMOPT_PIPELINING, CURLPIPE_MULTIPLEX);
  thread_ = std::thread([this] { Run(); });
}

CurlTransferWorker::~CurlTransferWorker() {
  if (!multi_) return;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  // Cuts short the wait in curl_multi_poll; otherwise the join could take up to kIdleWaitMs.
  curl_multi_wakeup(multi_);
  thread_.join();
  // With the thread joined, the map may be touched here. libcurl wants easy handles taken out of
  // the multi handle before they are cleaned up, and the multi handle cleaned up last.
  for (auto& [id, transfer] : transfers_) curl_multi_remove_handle(multi_, transfer->handle());
  transfers_.clear();
  curl_multi_cleanup(multi_);
}

TransferId CurlTransferWorker::Start(WebRequestInfo info) {
  std::lock_guard lock(mutex_);
  const auto id = nextId_++;
  if (multi_) {
    pendingStarts_.emplace_back(id, std::move(info));
    curl_multi_wakeup(multi_);
  } else {
    events_.finished.emplace_back(id, WebResponse{.error = "Web transfers unavailable"});
  }
  return id;
}

void CurlTransferWorker::Cancel(TransferId id) {
  if (!multi_) return;
  std::lock_guard lock(mutex_);
  pendingCancels_.push_back(id);
  curl_multi_wakeup(multi_);
}

TransferEvents CurlTransferWorker::TakeEvents() {
  std::lock_guard lock(mutex_);
  return std::exchange(events_, {});
}

void CurlTransferWorker::Run() {
  for (;;) {
    {
      std::lock_guard lock(mutex_);
      if (stopping_) return;
    }
    ApplyCommands();
    int running = 0;
    curl_multi_perform(multi_, &running);
    CollectFinished();
    CollectProgress();
    // A wakeup sent before this call still ends the wait at once, so a command posted after
    // ApplyCommands is not held up.
    curl_multi_poll(multi_, nullptr, 0, kIdleWaitMs, nullptr);
  }
}

void CurlTransferWorker::ApplyCommands() {
  std::vector<std::pair<TransferId, WebRequestInfo>> starts;
  std::vector<TransferId> cancels;
  {
    // The lists are taken over and the lock released before any work, because Add can reach
    // PostFinished, which locks the same mutex.
    std::lock_guard lock(mutex_);
    starts.swap(pendingStarts_);
    cancels.swap(pendingCancels_);
  }
  // Starts first, so that a request released right after it was made is cancelled now.
  for (auto& [id, info] : starts) Add(id, std::move(info));
  for (const auto id : cancels) {
    const auto found = transfers_.find(id);
    // The transfer may have finished already or been answered from the cache.
    if (found == transfers_.end()) continue;
    curl_multi_remove_handle(multi_, found->second->handle());
    transfers_.erase(found);
  }
}

void CurlTransferWorker::Add(TransferId id, WebRequestInfo info, bool fromCache) {
  const HttpCache* cache = cache_ && HttpCache::Serves(info) ? &*cache_ : nullptr;
  std::optional<CachedAnswer> kept;
  if (cache && fromCache) kept = cache->Find(info.url);
  if (kept && kept->IsFresh(std::chrono::system_clock::now())) {
    if (auto answer = cache->Answer(*kept, info)) return PostFinished(id, *std::move(answer));
    // The kept body is missing or damaged, so the request goes out without conditions; a stale
    // answer stays in `kept` and is revalidated.
    kept.reset();
  }
  auto transfer =
      std::make_unique<CurlTransfer>(id, std::move(info), settings_, cache, std::move(kept));
  if (transfer->startError().empty() &&
      curl_multi_add_handle(multi_, transfer->handle()) == CURLM_OK) {
    transfers_.emplace(id, std::move(transfer));
    return;
  }
  PostFinished(id, transfer->Finish(CURLE_FAILED_INIT));
}

void CurlTransferWorker::CollectFinished() {
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    CurlTransfer* transfer = nullptr;
    curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
    const auto result = message->data.result;  // `message` dies with the handle's removal
    curl_multi_remove_handle(multi_, transfer->handle());
    const auto id = transfer->id();
    auto response = transfer->Finish(result);
    if (transfer->mustRepeat()) {
      // Copied first, since erasing destroys the transfer that owns it. The repeat bypasses the
      // kept answer, so it cannot end in another repeat.
      auto info = transfer->info();
      transfers_.erase(id);
      Add(id, std::move(info), false);
      continue;
    }
    PostFinished(id, std::move(response));
    transfers_.erase(id);
  }
}

void CurlTransferWorker::CollectProgress() {
  std::vector<std::pair<TransferId, TransferProgress>> changed;
  for (auto& [id, transfer] : transfers_) {
    if (auto progress = transfer->TakeProgress()) changed.emplace_back(id, *progress);
  }
  if (changed.empty()) return;
  std::lock_guard lock(mutex_);
  // A newer progress replaces one not yet taken, so callers see the latest state and not each
  // step.
  for (auto& [id, progress] : changed) events_.progress[id] = progress;
}

void CurlTransferWorker::PostFinished(TransferId id, WebResponse response) {
  std::lock_guard lock(mutex_);
  events_.finished.emplace_back(id, std::move(response));
}

}  // namespace platform
