#pragma once

#include <functional>
#include <vector>

#include "platform/capture/share_service.h"

namespace platform {

// Keeps every share request; the completion runs when the test says the user is done.
class RecordingShare : public ShareService {
 public:
  void Share(const ShareRequest& request, std::function<void()> onFinished) override {
    requests.push_back(request);
    completions.push_back(std::move(onFinished));
  }
  void Finish(std::size_t index) { completions.at(index)(); }

  std::vector<ShareRequest> requests;
  std::vector<std::function<void()>> completions;
};

}  // namespace platform
