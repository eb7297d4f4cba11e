/*
 * Links the tracking core to the recogniser: WantedJob packs the grey frame, mask and skip list,
 * and Recognise matches them against the page index. Recognise dereferences that index, so Index
 * must have run first.
 */
#include "backends/tracking/image_tracking_pipeline.h"

#include "backends/tracking/feature_image_target.h"

namespace platform {

bool ImageTrackingPipeline::Accepts(const std::shared_ptr<Target>& target) {
  return std::dynamic_pointer_cast<FeatureImageTarget>(target) != nullptr;
}

void ImageTrackingPipeline::KeepOnly(Recognition& recognition,
                                     const std::function<bool(const Target*)>& loaded) {
  std::erase_if(recognition, [&](const Detection& d) { return !loaded(d.target.get()); });
}

std::optional<ImageTrackingPipeline::Job> ImageTrackingPipeline::WantedJob(
    const CameraFrame&, const cv::Mat& grey) const {
  if (!core.WantsRecognition()) return std::nullopt;
  // Mask and skip list describe the same moment of the core, so a page hidden by one is also named
  // in the other.
  return Job{.grey = grey, .mask = core.RecognitionMask(grey.size()), .skip = core.Followed()};
}

void ImageTrackingPipeline::Index(const std::vector<std::shared_ptr<Target>>& targets) {
  std::vector<std::shared_ptr<const FeatureImageTarget>> pages;
  // The static cast checks nothing: each target must already have passed Accepts.
  for (const auto& t : targets)
    pages.push_back(std::static_pointer_cast<const FeatureImageTarget>(t));
  index_ = std::make_shared<const FeatureIndex>(std::move(pages));
}

ImageTrackingPipeline::Recognition ImageTrackingPipeline::Recognise(const Job& job) const {
  return recogniser_.Recognise(*index_, job.grey, job.mask, job.skip);
}

}  // namespace platform
