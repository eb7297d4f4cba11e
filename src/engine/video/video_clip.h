#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace engine {

// A video asset: a file on the device, or the bytes of one inside a content bundle.
class VideoClip : public Object {
 public:
  std::string name;
  // Where the file is; with bytes only its name in messages.
  std::string originalPath;
  std::shared_ptr<const std::vector<std::uint8_t>> bytes;
};

}  // namespace engine
