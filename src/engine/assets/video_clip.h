#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace engine {

// A video file as an asset: its encoded bytes (container and all) for a player to decode, and a
// file holding the same bytes for players that open files. The file's extension tells the
// container format.
class VideoClip : public Object {
 public:
  std::string name;
  std::shared_ptr<const std::vector<std::uint8_t>> bytes;
  std::filesystem::path path;
};

}  // namespace engine
