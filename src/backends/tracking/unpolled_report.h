#pragma once

#include <optional>
#include <utility>

#include "backends/backend_only.h"
#include "platform/tracking/tracker_result.h"

namespace platform {

// The newest report a tracker holds for the next Poll. A report that replaces one not yet polled
// takes over its found and lost, and a target both found and lost in between (or lost and found
// again) is left out of both: the main thread sees only the net change.
class UnpolledReport {
 public:
  void Replace(TrackerResult newer);
  std::optional<TrackerResult> Take() { return std::exchange(report_, std::nullopt); }
  bool HasReport() const { return report_.has_value(); }

 private:
  std::optional<TrackerResult> report_;
};

}  // namespace platform
