#pragma once

#include <sys/types.h>

#include <utility>
#include <vector>

#include "backends/backend_only.h"
#include "platform/url/url_opener.h"

namespace platform {

// Starts the desktop's opener program (xdg-open) with the address as its one argument; no
// shell is involved. The opener hands the address on and exits; finished openers are reaped
// at the next Open and the remaining ones when this object is destroyed, which waits for them.
class SystemUrlOpener : public UrlOpener {
 public:
  explicit SystemUrlOpener(std::string program = "xdg-open");
  ~SystemUrlOpener() override;
  SystemUrlOpener(const SystemUrlOpener&) = delete;
  SystemUrlOpener& operator=(const SystemUrlOpener&) = delete;

 protected:
  bool Launch(const std::string& url) override;

 private:
  // Collects finished openers (all of them when `wait` is set) and logs those that failed.
  void Reap(bool wait);

  std::string program_;
  std::vector<std::pair<pid_t, std::string>> running_;  // opener and the address it opens
};

}  // namespace platform
