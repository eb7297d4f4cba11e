#include "engine/assets/asset_origin.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace engine {
namespace {

struct Noted {
  std::weak_ptr<ObjectToken> token;  // tells a live asset from one whose id was reused
  AssetOrigin origin;
};

// Assets are made and named on the main thread only.
std::unordered_map<int, Noted>& Origins() {
  static std::unordered_map<int, Noted> origins;
  return origins;
}

bool Alive(const Noted& noted) {
  const auto token = noted.token.lock();
  return token && token->object;
}

}  // namespace

void NoteAssetOrigin(const Object& asset, AssetOrigin origin) {
  auto& origins = Origins();
  // Gone assets are swept out whenever the table has doubled since the last sweep.
  static std::size_t sweepAt = 64;
  if (origins.size() >= sweepAt) {
    std::erase_if(origins, [](const auto& entry) { return !Alive(entry.second); });
    sweepAt = std::max<std::size_t>(64, origins.size() * 2);
  }
  origins[asset.GetInstanceID()] = {asset.token(), std::move(origin)};
}

std::optional<AssetOrigin> AssetOriginOf(const Object& asset) {
  const auto& origins = Origins();
  auto it = origins.find(asset.GetInstanceID());
  if (it == origins.end() || !Alive(it->second) || it->second.token.lock()->object != &asset)
    return std::nullopt;
  return it->second.origin;
}

}  // namespace engine
