#pragma once

#include <memory>
#include <vector>

#include "engine/assets/model_asset.h"
#include "engine/core/component.h"

namespace engine {

class Transform;

// Places every mesh of a model file as its hierarchy says: when it starts, one child object per
// node, posed as the node is relative to its parent, with a mesh filter and renderer per mesh of
// the node. The
// model's first animation (or `animation`) plays from the start, looping, unless `playAnimation`
// is off.
class WholeModel : public Component {
 public:
  WholeModel() : Component(true) {}

  std::shared_ptr<ModelAsset> model;
  bool playAnimation = true;
  int animation = 0;

  // The objects made for the model's nodes, in the model's node order (empty until built).
  const std::vector<Transform*>& nodeTransforms() const { return nodes_; }
  // Poses the nodes as the playing animation has them at `seconds` (looping over its length).
  void Sample(double seconds);

 protected:
  void Start() override;
  void Update() override;

 private:
  const platform::ImportedAnimation* PlayingAnimation() const;

  std::vector<Transform*> nodes_;
  double playedSeconds_ = 0;
};

}  // namespace engine
