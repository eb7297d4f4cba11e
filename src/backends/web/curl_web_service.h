#pragma once

#include <memory>
#include <unordered_map>

#include "backends/backend_only.h"
#include "backends/web/curl_transfer.h"
#include "platform/web/web_service.h"
#include "platform/web/web_settings.h"

namespace platform {

class CurlTransferWorker;
class CurlWebRequest;

// Web transfers over libcurl (http, https with certificate checks, file). Transfers advance
// on one worker thread; Poll() hands their progress and outcomes to the requests.
class CurlWebService : public WebService {
 public:
  explicit CurlWebService(WebSettings settings = {});
  // Requests still running end with the error "Web service stopped".
  ~CurlWebService() override;

  std::shared_ptr<WebRequest> Send(WebRequestInfo info) override;
  void Poll() override;

 private:
  std::shared_ptr<CurlTransferWorker> worker_;
  std::unordered_map<TransferId, std::weak_ptr<CurlWebRequest>> requests_;
};

}  // namespace platform
