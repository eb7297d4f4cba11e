#pragma once

#include <curl/curl.h>

#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "backends/backend_only.h"
#include "backends/web/curl_transfer.h"
#include "backends/web/http_cache.h"
#include "platform/web/web_request.h"
#include "platform/web/web_settings.h"

namespace platform {

// Progress and outcomes gathered since the main thread last asked.
struct TransferEvents {
  std::unordered_map<TransferId, TransferProgress> progress;
  std::vector<std::pair<TransferId, WebResponse>> finished;
};

// Runs every transfer on one thread over a libcurl multi handle. The main thread only posts
// starts and cancellations and collects events; no transfer state is shared otherwise. With a
// cache folder set, a fresh kept answer is given without asking the server.
class CurlTransferWorker {
 public:
  explicit CurlTransferWorker(WebSettings settings);
  // Stops the thread; unfinished transfers are dropped with their temporary files.
  ~CurlTransferWorker();
  CurlTransferWorker(const CurlTransferWorker&) = delete;
  CurlTransferWorker& operator=(const CurlTransferWorker&) = delete;

  TransferId Start(WebRequestInfo info);
  // Events of a cancelled transfer may still arrive; callers ignore them.
  void Cancel(TransferId id);
  TransferEvents TakeEvents();

 private:
  void Run();
  void ApplyCommands();
  // `fromCache`: a kept answer may serve or be revalidated.
  void Add(TransferId id, WebRequestInfo info, bool fromCache = true);
  void CollectFinished();
  void CollectProgress();
  void PostFinished(TransferId id, WebResponse response);

  const WebSettings settings_;
  const std::optional<HttpCache> cache_;  // used on the worker thread only
  CURLM* const multi_;

  std::mutex mutex_;  // guards the fields up to `events_`
  TransferId nextId_ = 1;
  bool stopping_ = false;
  std::vector<std::pair<TransferId, WebRequestInfo>> pendingStarts_;
  std::vector<TransferId> pendingCancels_;
  TransferEvents events_;

  std::unordered_map<TransferId, std::unique_ptr<CurlTransfer>> transfers_;  // worker thread
  std::thread thread_;
};

}  // namespace platform
