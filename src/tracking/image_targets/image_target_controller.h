#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/events/event.h"
#include "engine/math/matrix4x4.h"
#include "platform/codec/image.h"
#include "platform/tracking/target.h"

class ImageTrackerBehaviour;
namespace engine {
class Texture2D;
}

// Stands for one printed picture in the scene: loads the picture (or a prepared target
// description), registers the target with the image tracker, follows the tracked pose and raises
// the per-target events all content reacts to. The tracker alone writes `Tracked` and calls
// OnFound, OnLost and OnTracking (see ImageTrackerBehaviour).
class ImageTargetController : public engine::Component {
 public:
  enum class TargetType { LocalImage = 0, LocalTargetData = 1, Cloud = 2 };
  // Where TargetPath points: 0 an absolute path, 1 the read-only assets folder, 2 the data folder.
  enum class PathType { Absolute = 0, StreamingAssets = 1, PersistentData = 2 };
  using TargetHandle = std::shared_ptr<platform::ImageTarget>;

  ImageTargetController() : Component(false) {}
  ~ImageTargetController() override;

  bool Tracked = false;
  std::string TargetName;
  std::string TargetPath;
  std::shared_ptr<engine::Texture2D> TargetTexture;
  float TargetSize = 1;
  PathType Type = PathType::StreamingAssets;
  engine::Ref<ImageTrackerBehaviour> ImageTracker;
  TargetHandle target;
  TargetType targetType = TargetType::LocalImage;
  bool xFlip = false;
  std::shared_ptr<const platform::Image> targetImage;

  engine::Event<TargetHandle> TargetFound;
  engine::Event<TargetHandle> TargetLost;
  engine::Event<TargetHandle> TargetRegistered;

  engine::Routine LoadImageTarget();
  void OnFound();
  void OnLost();
  virtual void OnTracking(const engine::Matrix4x4& pose);
  void SetXFlip() { xFlip = !xFlip; }
  void SetTargetFromCloud(TargetHandle cloudTarget);
  const TargetHandle& Target() const { return target; }
  float TargetWidth() const;
  float TargetHeight() const;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  // The address LoadImageTarget requests for TargetPath, by path kind.
  std::string TargetUrl();
};
