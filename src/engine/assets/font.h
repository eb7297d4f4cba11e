#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace engine {

// A TrueType or OpenType font file as an asset, for the text renderer: its bytes, and a file
// holding them for font services that open files (none when the font was only checked).
class Font : public Object {
 public:
  std::string name;
  std::shared_ptr<const std::vector<std::uint8_t>> bytes;
  std::filesystem::path path;
};

}  // namespace engine
