#pragma once

#include <vector>

#include "platform/url/url_opener.h"

namespace platform {

// Keeps the addresses that passed the scheme check instead of opening them.
class RecordingUrlOpener : public UrlOpener {
 public:
  const std::vector<std::string>& OpenedUrls() const { return openedUrls_; }

 protected:
  bool Launch(const std::string& url) override {
    openedUrls_.push_back(url);
    return true;
  }

 private:
  std::vector<std::string> openedUrls_;
};

}  // namespace platform
