#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/render/mesh.h"
#include "platform/result.h"

// A mesh as a bundle keeps it (all numbers little endian, floats as IEEE 754 bits):
//   "OVMESH" u16 version (1)  u32 vertex count  u8 attributes (1 normals, 2 texture coordinates)
//   u32 index count  positions (3 floats a vertex)  [normals (3 floats)]  [uvs (2 floats)]
//   indices (u32)
// Already in the engine's convention, so loading copies and checks only.
namespace engine {

std::vector<std::uint8_t> EncodeMesh(const Mesh& mesh);
// Fails for truncated data, trailing bytes and indices past the vertices.
platform::Result<std::shared_ptr<Mesh>> DecodeMesh(std::string name,
                                                   std::span<const std::uint8_t> data);

}  // namespace engine
