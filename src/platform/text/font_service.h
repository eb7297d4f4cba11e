#pragma once

#include <filesystem>
#include <memory>

#include "platform/result.h"
#include "platform/text/font_face.h"

namespace platform {

enum class FontWeight { Regular, Bold };

// The faces interface texts are drawn in, and the loading of other face files.
class FontService {
 public:
  virtual ~FontService() = default;

  // A face from a TrueType or OpenType file; a missing or unreadable file is refused with its path.
  virtual Result<std::shared_ptr<const FontFace>> LoadFace(
      const std::filesystem::path& file) const = 0;
  // The interface face of that weight (a service is made only once both are loaded).
  virtual const FontFace& face(FontWeight weight) const = 0;
};

}  // namespace platform
