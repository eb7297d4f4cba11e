#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/result.h"

namespace app {

// A textured cube as a glTF 2.0 model for sample content: "<name>.gltf" with its geometry in
// "<name>.bin" and its picture (MakeSamplePicture of the label) in "<name>.jpg" beside it, all
// the same bytes on every run. `edge` is the cube's edge length in metres.
struct SampleModelFiles {
  std::string gltf;
  std::vector<std::uint8_t> buffer;
  std::vector<std::uint8_t> picture;
};
platform::Result<SampleModelFiles> MakeSampleModel(const std::string& name,
                                                   const std::string& label, std::uint32_t seed,
                                                   float edge, int pictureSize);

// Writes the three files under the folder of `gltfFile`.
platform::Result<bool> WriteSampleModel(const std::filesystem::path& gltfFile,
                                        const std::string& label, std::uint32_t seed, float edge,
                                        int pictureSize);

}  // namespace app
