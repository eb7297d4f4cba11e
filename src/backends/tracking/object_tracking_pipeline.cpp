/*
 * Joins the object tracking core, the recogniser and the index of loaded objects. A job takes a
 * grey frame, its camera and the ids to skip to the recognition side, and the detections come back
 * with that same frame for the core to adopt. Index has to run before Recognise, which
 * dereferences the index.
 */
#include "backends/tracking/object_tracking_pipeline.h"

#include "backends/tracking/feature_object_target.h"

namespace platform {

bool ObjectTrackingPipeline::Accepts(const std::shared_ptr<Target>& target) {
  return std::dynamic_pointer_cast<FeatureObjectTarget>(target) != nullptr;
}

void ObjectTrackingPipeline::KeepOnly(Recognition& recognition,
                                      const std::function<bool(const Target*)>& loaded) {
  // Drops single detections, so those of objects still loaded survive, though the recognition may
  // end up empty.
  std::erase_if(recognition.detections,
                [&](const ObjectDetection& d) { return !loaded(d.target.get()); });
}

TrackerResult ObjectTrackingPipeline::Track(const std::shared_ptr<const CameraFrame>& frame,
                                            const cv::Mat& grey) {
  TrackerResult result = core.Track(*frame, grey);
  result.frame = frame;  // the picture to draw behind the content placed from this report
  return result;
}

std::optional<ObjectTrackingPipeline::Job> ObjectTrackingPipeline::WantedJob(
    const CameraFrame& frame, const cv::Mat& grey) const {
  if (!core.WantsRecognition()) return std::nullopt;
  // The ids to skip are copied into the job, so Recognise needn't read the core.
  return Job{.grey = grey, .camera = frame.intrinsics, .skip = core.NotDueForRecognition()};
}

TrackerResult ObjectTrackingPipeline::TakeLosses(
    const std::shared_ptr<const CameraFrame>& lastFrame) {
  // With no frame yet, the losses carry index -1 and time 0.
  return lastFrame ? core.TakeLosses(lastFrame->index, lastFrame->timestamp)
                   : core.TakeLosses(-1, 0);
}

void ObjectTrackingPipeline::Index(const std::vector<std::shared_ptr<Target>>& targets) {
  std::vector<std::shared_ptr<FeatureObjectTarget>> objects;
  // The unchecked cast relies on each target having passed Accepts.
  for (const auto& t : targets) objects.push_back(std::static_pointer_cast<FeatureObjectTarget>(t));
  index_ = std::make_shared<const ObjectIndex>(std::move(objects));
}

ObjectTrackingPipeline::Recognition ObjectTrackingPipeline::Recognise(const Job& job) const {
  return {.grey = job.grey,
          .detections = recogniser_.Recognise(*index_, job.grey, job.camera, job.skip)};
}

}  // namespace platform
