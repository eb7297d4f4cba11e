/*
 * Encodes the captured frame to PNG in memory and opens the file only once that worked, so a
 * failed encode leaves an existing file as it was.
 */
#include "app/frame_files.h"

#include <fstream>

namespace app {

std::string WriteFramePng(const engine::CapturedFrame& frame, const platform::ImageCodec& codec,
                          const std::filesystem::path& file) {
  const auto png = codec.EncodePng(engine::ToImage(frame));
  if (!png) return "cannot encode the frame: " + png.Error();
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(png.Value().data()),
            static_cast<std::streamsize>(png.Value().size()));
  if (!out) return "cannot write " + file.string();
  return {};
}

}  // namespace app
