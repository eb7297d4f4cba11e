#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace engine {

// A TrueType or OpenType font file as an asset; the text renderer reads its bytes.
class Font : public Object {
 public:
  std::string name;
  std::shared_ptr<const std::vector<std::uint8_t>> bytes;
};

}  // namespace engine
