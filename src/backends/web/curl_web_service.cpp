/*
 * Connects request objects held by callers with transfers on the worker thread. Send starts a
 * transfer and files the request under its id, and Poll looks up that id to deliver progress and
 * outcomes on the calling thread. The service holds requests only weakly, so dropping the last
 * outside reference destroys the request and cancels its transfer.
 */
#include "backends/web/curl_web_service.h"

#include "backends/web/curl_transfer_worker.h"

namespace platform {

// A request whose transfer runs on the worker; releasing it cancels the transfer there.
class CurlWebRequest : public WebRequest {
 public:
  // The base class copies info before it is moved into Start, since bases are initialised ahead of
  // members.
  CurlWebRequest(WebRequestInfo info, const std::shared_ptr<CurlTransferWorker>& worker)
      : WebRequest(info), worker_(worker), id_(worker->Start(std::move(info))) {}
  ~CurlWebRequest() override {
    if (!isDone()) CancelTransfer();
  }

  TransferId id() const { return id_; }
  using WebRequest::Complete;
  using WebRequest::ReportProgress;

 private:
  void CancelTransfer() override {
    if (auto worker = worker_.lock()) worker->Cancel(id_);
  }

  std::weak_ptr<CurlTransferWorker> worker_;  // the service may go first
  TransferId id_;
};

CurlWebService::CurlWebService(WebSettings settings)
    : worker_(std::make_shared<CurlTransferWorker>(settings)) {}

CurlWebService::~CurlWebService() {
  for (auto& [id, weak] : requests_) {
    if (auto request = weak.lock()) request->Complete({.error = "Web service stopped"});
  }
}

std::shared_ptr<WebRequest> CurlWebService::Send(WebRequestInfo info) {
  auto request = std::make_shared<CurlWebRequest>(std::move(info), worker_);
  requests_.emplace(request->id(), request);
  return request;
}

void CurlWebService::Poll() {
  auto events = worker_->TakeEvents();
  // Progress is delivered before outcomes, so a request with both in one batch hears of its
  // progress before it completes.
  for (const auto& [id, progress] : events.progress) {
    const auto found = requests_.find(id);
    if (found == requests_.end()) continue;
    if (auto request = found->second.lock()) {
      request->ReportProgress(progress.downloaded, progress.expectedTotal);
    }
  }
  for (auto& [id, response] : events.finished) {
    const auto found = requests_.find(id);
    // An id is missing when its request was released and forgotten in an earlier Poll while its
    // events were still on the way.
    if (found == requests_.end()) continue;
    if (auto request = found->second.lock()) request->Complete(std::move(response));
    requests_.erase(found);
  }
  // Requests released by their owners were cancelled already; forget them.
  std::erase_if(requests_, [](const auto& entry) { return entry.second.expired(); });
}

}  // namespace platform
