/*
 * Builds a tree of game objects from an imported model and plays one of its animations on them in
 * a loop. Start creates an object per node, with mesh and renderer components, and records the
 * transforms in `nodes_`. Update then adds up the played time, and Sample sets the local position,
 * rotation or scale of the nodes that the animation's channels name. Until Start has filled
 * `nodes_`, Sample does nothing.
 */
#include "engine/render/whole_model.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/engine.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "platform/log.h"

namespace engine {
namespace {

using Channel = platform::ImportedChannel;

Vector3 AsVector3(const std::array<float, 4>& v) { return {v[0], v[1], v[2]}; }
Quaternion AsQuaternion(const std::array<float, 4>& v) { return {v[0], v[1], v[2], v[3]}; }

// The longest channel sets the loop length; reading only the last key relies on times being in
// ascending order.
float Length(const platform::ImportedAnimation& animation) {
  float length = 0;
  for (const Channel& channel : animation.channels)
    if (!channel.times.empty()) length = std::max(length, channel.times.back());
  return length;
}

// Needs at least one key and as many values as times, which Sample checks first. With keys at 0, 1
// and 3 and time 2, `next` is 2, so keys 1 and 2 are mixed at t = (2 - 1) / 2 = 0.5. Before the
// first key or after the last, `a` equals `b` and that key's value is held.
void Apply(const Channel& channel, float time, Transform& transform) {
  const auto& times = channel.times;
  const std::size_t next =
      static_cast<std::size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin());
  const std::size_t a = next == 0 ? 0 : next - 1;
  const std::size_t b = std::min(next, times.size() - 1);
  const float span = times[b] - times[a];
  const float t = channel.step || a == b || span <= 0 ? 0.0f : (time - times[a]) / span;
  switch (channel.path) {
    case Channel::Path::Translation:
      transform.SetLocalPosition(
          Vector3::Lerp(AsVector3(channel.values[a]), AsVector3(channel.values[b]), t));
      break;
    case Channel::Path::Rotation:
      transform.SetLocalRotation(Quaternion::Slerp(AsQuaternion(channel.values[a]).Normalized(),
                                                   AsQuaternion(channel.values[b]).Normalized(),
                                                   t));
      break;
    case Channel::Path::Scale:
      transform.SetLocalScale(
          Vector3::Lerp(AsVector3(channel.values[a]), AsVector3(channel.values[b]), t));
      break;
  }
}

}  // namespace

void WholeModel::Start() {
  if (!model) {
    platform::Log::Error("WholeModel on " + name() + " has no model to place");
    return;
  }
  if (!nodes_.empty()) return;
  for (const platform::ImportedNode& node : model->nodes) {
    GameObject& object = engine().CreateGameObject(node.name);
    // Only nodes already placed can be parents, so a parent must precede its children in the
    // model. Any other index hangs the node directly under this object.
    Transform& parent = node.parent >= 0 && node.parent < static_cast<int>(nodes_.size())
                            ? *nodes_[static_cast<std::size_t>(node.parent)]
                            : transform();
    object.transform().SetParent(&parent, false);
    object.transform().SetLocalPosition(
        {node.translation[0], node.translation[1], node.translation[2]});
    object.transform().SetLocalRotation(
        Quaternion(node.rotation[0], node.rotation[1], node.rotation[2], node.rotation[3])
            .Normalized());
    object.transform().SetLocalScale({node.scale[0], node.scale[1], node.scale[2]});
    // One object per mesh of the node: a renderer draws one mesh.
    for (std::size_t i = 0; i < node.meshes.size(); ++i) {
      const auto mesh = static_cast<std::size_t>(node.meshes[i]);
      // A negative index becomes a huge unsigned number, so it is skipped here too.
      if (mesh >= model->meshes.size()) continue;
      GameObject* holder = &object;
      if (i > 0) {
        holder = &engine().CreateGameObject(node.name + " " + std::to_string(i));
        holder->transform().SetParent(&object.transform(), false);
      }
      holder->AddComponent<MeshFilter>()->sharedMesh = model->meshes[mesh];
      auto* renderer = holder->AddComponent<MeshRenderer>();
      // Materials are matched by mesh index, not by slot.
      if (mesh < model->materials.size() && model->materials[mesh])
        renderer->SetSharedMaterial(model->materials[mesh]);
    }
    // Done for every node, even one without meshes, so that positions in `nodes_` match the node
    // indices used by parents and channels.
    nodes_.push_back(&object.transform());
  }
  // Sets the first pose at once instead of waiting for Update.
  if (playAnimation && PlayingAnimation()) Sample(0);
}

const platform::ImportedAnimation* WholeModel::PlayingAnimation() const {
  if (!model || animation < 0 || animation >= static_cast<int>(model->animations.size()))
    return nullptr;
  return &model->animations[static_cast<std::size_t>(animation)];
}

void WholeModel::Sample(double seconds) {
  const platform::ImportedAnimation* playing = PlayingAnimation();
  if (!playing || nodes_.empty()) return;
  const float length = Length(*playing);
  // The remainder is taken in double before narrowing, so long play stays precise: 7.5 seconds of
  // a 3 second animation samples 1.5.
  const auto time =
      static_cast<float>(length > 0 ? std::fmod(seconds, static_cast<double>(length)) : 0.0);
  for (const Channel& channel : playing->channels)
    if (channel.node >= 0 && channel.node < static_cast<int>(nodes_.size()) &&
        !channel.times.empty() && channel.values.size() == channel.times.size())
      Apply(channel, time, *nodes_[static_cast<std::size_t>(channel.node)]);
}

void WholeModel::Update() {
  if (!playAnimation) return;
  // Time stands still while `playAnimation` is off, so play resumes where it stopped. Changing
  // `animation` does not reset it.
  playedSeconds_ += engine().time().deltaTime();
  Sample(playedSeconds_);
}

}  // namespace engine
