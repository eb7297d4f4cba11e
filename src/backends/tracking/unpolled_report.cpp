/*
 * Merges a new tracker report into the one still waiting: the found and lost lists are joined and
 * cancelled by pointer, and the other fields come from the newer report.
 */
#include "backends/tracking/unpolled_report.h"

#include <algorithm>

namespace platform {
namespace {

void Append(std::vector<std::shared_ptr<Target>>& to,
            const std::vector<std::shared_ptr<Target>>& from) {
  to.insert(to.end(), from.begin(), from.end());
}

}  // namespace

void UnpolledReport::Replace(TrackerResult newer) {
  if (report_) {
    std::vector<std::shared_ptr<Target>> found = std::move(report_->found);
    std::vector<std::shared_ptr<Target>> lost = std::move(report_->lost);
    Append(found, newer.found);
    Append(lost, newer.lost);
    // Each found cancels one lost of the same target.
    for (auto it = found.begin(); it != found.end();) {
      auto match = std::find(lost.begin(), lost.end(), *it);
      if (match == lost.end()) {
        ++it;
        continue;
      }
      // Only one entry goes per match, so A found twice and lost once stays found once.
      lost.erase(match);
      it = found.erase(it);
    }
    newer.found = std::move(found);
    newer.lost = std::move(lost);
  }
  report_ = std::move(newer);
}

}  // namespace platform
