/*
 * Builds targets by moving the caller's strings and pictures into members and drawing each runtime
 * id from one process-wide counter.
 */
#include "platform/tracking/target.h"

#include <atomic>

namespace platform {
namespace {

int NextRuntimeId() {
  // Atomic, so targets made on different threads still get distinct ids; the first is 1.
  static std::atomic<int> next{1};
  return next.fetch_add(1);
}

}  // namespace

Target::Target(std::string name, std::string uid, std::string meta)
    : name_(std::move(name)),
      uid_(std::move(uid)),
      meta_(std::move(meta)),
      runtimeId_(NextRuntimeId()) {}

ImageTarget::ImageTarget(std::string name, std::string uid, std::string meta, float scale,
                         std::vector<std::shared_ptr<const Image>> images)
    : Target(std::move(name), std::move(uid), std::move(meta)),
      scale_(scale),
      images_(std::move(images)) {}

float ImageTarget::aspectRatio() const {
  // Without a usable first picture the target counts as square, which also avoids dividing by
  // zero; 400 by 300 gives 0.75.
  if (images_.empty() || !images_.front() || images_.front()->width == 0) return 1.0f;
  return static_cast<float>(images_.front()->height) / static_cast<float>(images_.front()->width);
}

ObjectTarget::ObjectTarget(std::string name, std::string uid, std::string meta, float scale)
    : Target(std::move(name), std::move(uid), std::move(meta)), scale_(scale) {}

}  // namespace platform
