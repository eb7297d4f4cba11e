#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace app {

// The net of every printed box that the authoring folder's "generated.json" lists as an object
// (written by sample-media: an OBJ with a texture of six faces in a 3 × 2 grid), to cut out and
// fold: the front in the middle with the top above it, the bottom below it, the left to its left
// and the right and the back to its right, each at its physical size, with glue flaps, as
// "<name>-net.png" at kPrintDotsPerInch. Returns one line per problem; empty on success.
std::vector<std::string> WriteBoxNets(const std::filesystem::path& authoringFolder,
                                      const std::filesystem::path& outputFolder);

}  // namespace app
