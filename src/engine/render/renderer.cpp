/*
 * Manages a renderer's material slots and derives its world box. materials_ and copies_ run in
 * parallel, one OwnCopy per slot, and asking for an own material replaces the shared one in its
 * slot.
 */
#include "engine/render/renderer.h"

#include "engine/core/transform.h"

namespace engine {

std::shared_ptr<Material> Renderer::sharedMaterial() const {
  return materials_.empty() ? nullptr : materials_.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  // An empty list goes through SetSharedMaterials so that copies_ grows with it; otherwise
  // material() would find no entry.
  if (materials_.empty()) {
    SetSharedMaterials({std::move(material)});
    return;
  }
  materials_.front() = std::move(material);
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
  materials_ = std::move(materials);
  // Fresh entries forget earlier copies, so the next material() call copies again.
  copies_.assign(materials_.size(), {});
}

std::shared_ptr<Material> Renderer::material() {
  return materials_.empty() ? nullptr : copies_.front().Get(materials_.front());
}

std::vector<std::shared_ptr<Material>> Renderer::materials() {
  std::vector<std::shared_ptr<Material>> own;
  own.reserve(materials_.size());
  for (std::size_t i = 0; i < materials_.size(); ++i) own.push_back(copies_[i].Get(materials_[i]));
  return own;
}

Bounds Renderer::bounds() const {
  const std::optional<Bounds> local = localBounds();
  // Without a local box the result is a point at the object's position.
  if (!local) return {transform().position(), Vector3::zero()};
  const Matrix4x4& toWorld = transform().localToWorldMatrix();
  const Vector3 lo = local->min();
  const Vector3 hi = local->max();
  Bounds world{toWorld.MultiplyPoint3x4(lo), Vector3::zero()};
  // The three bits pick low or high per axis: corner 5 is hi.x, lo.y, hi.z. All eight are needed,
  // since under rotation any corner can be outermost; corner 0 started the box.
  for (int corner = 1; corner < 8; ++corner) {
    const Vector3 p{corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z};
    world.Encapsulate(toWorld.MultiplyPoint3x4(p));
  }
  return world;
}

}  // namespace engine
