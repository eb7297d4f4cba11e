#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/matrix4x4.h"
#include "platform/tracking/target.h"
#include "platform/tracking/tracking_buffer.h"

class ObjectTrackerBehaviour;

// Stands for one physical object in the scene: loads its model, material and texture files,
// creates the object target from them, has the object tracker load it, and shows its scene
// object while the object is tracked. The tracker alone writes `Tracked`, calls OnFound and OnLost
// and places the object (see ObjectTrackerBehaviour).
class ObjectTargetController : public engine::Component {
 public:
  // How the three paths are read: 0 an absolute path, 1 the read-only assets folder, 2 unchanged.
  enum class PathType { Absolute = 0, StreamingAssets = 1, Unchanged = 2 };

  ObjectTargetController() : Component(false) {}
  ~ObjectTargetController() override;

  bool Tracked = false;
  std::string ObjPath;
  std::string MtlPath;
  std::string JpgPath;
  PathType Storage = PathType::StreamingAssets;
  engine::Ref<ObjectTrackerBehaviour> Tracker;
  std::shared_ptr<platform::ObjectTarget> objTarget;
  std::shared_ptr<platform::TrackingBufferDictionary> objBufferDic;

  // Fetches one file and keeps its bytes in `dic` under its address.
  engine::Routine LoadObjIntoDic(std::string path, PathType type,
                                 std::shared_ptr<platform::TrackingBufferDictionary> dic);
  // Waits for `needSize` files, creates the object target and has the tracker load it.
  engine::Routine LoadObjTarget(std::shared_ptr<platform::TrackingBufferDictionary> dic,
                                int needSize);
  // The address a path of this kind is fetched from.
  std::string getWWWPath(const std::string& path, PathType type) const;

  void OnFound();
  void OnLost();
  void OnTracking(const engine::Matrix4x4& pose);
  const std::shared_ptr<platform::ObjectTarget>& Target() const { return objTarget; }
  // Unloads the target from the tracker (when there is one) and releases it.
  void Dispose();

 protected:
  void Start() override;
  void OnDestroy() override { Dispose(); }
};
