#pragma once

#include <memory>
#include <string_view>

#include "engine/render/mesh.h"

namespace engine {

// Meshes every scene file can name without a file, as {"asset": "builtin:quad"}.
inline constexpr std::string_view kBuiltinPrefix = "builtin:";

// "quad": a square of one unit centred on the origin in the x/y plane, facing -z (towards a
// viewer in front of a page), texture coordinates (0, 0) at its lower left to (1, 1) at its
// upper right; the plane a video plays on. It is `PrimitiveMesh`'s quad, shared by every user.
// Null for other names.
std::shared_ptr<Mesh> BuiltinMesh(std::string_view name);

}  // namespace engine
