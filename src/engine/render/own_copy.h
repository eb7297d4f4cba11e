#pragma once

#include <memory>

namespace engine {

// The copy of a shared asset that one component asks for to change it for itself alone (a
// renderer's material, a mesh filter's mesh). The copy is made on the first request and then
// replaces the shared asset in the component's slot; later requests return it as long as the
// slot still holds it.
template <class Asset>
class OwnCopy {
 public:
  // Null when the slot is empty.
  std::shared_ptr<Asset> Get(std::shared_ptr<Asset>& slot) {
    if (!slot) return nullptr;
    if (copy_.lock() == slot) return slot;
    auto copy = std::make_shared<Asset>(*slot);
    copy->name = slot->name + " (Instance)";
    slot = copy;
    copy_ = copy;
    return copy;
  }

 private:
  std::weak_ptr<Asset> copy_;
};

}  // namespace engine
