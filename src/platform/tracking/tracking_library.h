#pragma once

#include <memory>
#include <string>

#include "platform/codec/image.h"
#include "platform/result.h"
#include "platform/tracking/target.h"
#include "platform/tracking/target_parameters.h"
#include "platform/tracking/tracker.h"
#include "platform/tracking/tracking_buffer.h"

namespace platform {

// The AR tracking library: makes images, targets and trackers. Targets and trackers made by one
// library work only with each other. Making a target from a picture computes its features and
// takes a while (tens of milliseconds); a target description holds them precomputed.
class TrackingLibrary {
 public:
  virtual ~TrackingLibrary() = default;

  // Decodes a PNG or JPEG picture.
  virtual Result<std::shared_ptr<const Image>> DecodeImage(const TrackingBuffer& file) const = 0;

  virtual Result<std::shared_ptr<ImageTarget>> CreateImageTarget(
      const ImageTargetParameters& parameters) const = 0;
  // From a target description written by `orvanta target compile`; a damaged or foreign file is
  // refused with the reason.
  virtual Result<std::shared_ptr<ImageTarget>> CreateImageTargetFromData(
      const TrackingBuffer& data) const = 0;
  virtual std::unique_ptr<ImageTracker> CreateImageTracker() const = 0;

  virtual bool ObjectTrackerAvailable() const = 0;
  // Fails on a library without object tracking.
  virtual Result<std::unique_ptr<ObjectTracker>> CreateObjectTracker() const = 0;
  virtual Result<std::shared_ptr<ObjectTarget>> CreateObjectTarget(
      const ObjectTargetParameters& parameters) const = 0;

  // The prefix some platforms need before a path for file access; this host needs none, so the
  // path comes back unchanged.
  static std::string FileHeader(std::string path) { return path; }
};

}  // namespace platform
