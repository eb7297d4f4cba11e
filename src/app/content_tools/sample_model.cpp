/*
 * Builds a textured cube as glTF text, a binary buffer and a JPEG. MakeSampleModel does it all in
 * memory: it fills one byte array per vertex attribute, joins them into a single buffer and
 * describes their offsets in the JSON. WriteSampleModel then puts the three results side by side,
 * which the relative addresses in the JSON depend on.
 */
#include "app/content_tools/sample_model.h"

#include <array>
#include <bit>
#include <nlohmann/json.hpp>

#include "app/content_tools/sample_media.h"
#include "platform/storage/file_system.h"

namespace app {
namespace {

using ojson = nlohmann::ordered_json;
using Vec3 = std::array<float, 3>;

// Component and buffer type codes that glTF takes over from OpenGL.
constexpr int kFloat = 5126;
constexpr int kUnsignedShort = 5123;
constexpr int kArrayBuffer = 34962;
constexpr int kElementArrayBuffer = 34963;

// Each face as its outward normal and two edges with u x v = normal, so that the corners
// -u-v, +u-v, +u+v, -u+v run counter-clockwise seen from outside, as glTF's front faces do.
struct Face {
  Vec3 normal, u, v;
};
// Swapping u and v in a row reverses u x v and with it the winding, so that face would be culled
// or seen from inside.
constexpr std::array<Face, 6> kFaces = {{
    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
    {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
    {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
}};

// glTF buffers are little-endian. Shifting the bits gives that order on any machine: 1.0 is
// 0x3F800000 and goes out as 00 00 80 3F.
void PutFloat(std::vector<std::uint8_t>& out, float value) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
}

// Offsets count from the start of the one joined buffer, index 0.
ojson View(std::size_t offset, std::size_t length, int target) {
  return {{"buffer", 0}, {"byteOffset", offset}, {"byteLength", length}, {"target", target}};
}

}  // namespace

platform::Result<SampleModelFiles> MakeSampleModel(const std::string& name,
                                                   const std::string& label, std::uint32_t seed,
                                                   float edge, int pictureSize) {
  using R = platform::Result<SampleModelFiles>;
  // Made first, so a picture size outside the allowed range fails before any geometry is built.
  auto picture = MakeSamplePicture(label, seed, pictureSize, pictureSize);
  if (!picture) return R::Failure(picture.Error());
  const float h = edge / 2;
  // Kept apart while filling because each attribute needs its own unbroken range in the buffer.
  std::vector<std::uint8_t> positions, normals, uvs, indices;
  // glTF counts v from the top of the picture.
  constexpr std::array<std::array<float, 2>, 4> kCorners = {{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}};
  // Matched to kCorners by index: corner 0, at -u-v, takes (0, 1), the lower left of the picture.
  // Reorder both or neither.
  constexpr std::array<std::array<float, 2>, 4> kUvs = {{{0, 1}, {1, 1}, {1, 0}, {0, 0}}};
  for (std::size_t f = 0; f < kFaces.size(); ++f) {
    const Face& face = kFaces[f];
    // Each face has four vertices of its own, 24 in all, because a shared corner would need three
    // normals at once.
    for (std::size_t c = 0; c < 4; ++c) {
      for (int axis = 0; axis < 3; ++axis) {
        // With an edge of 0.1, h is 0.05 and the first corner of the first face lands at (0.05,
        // -0.05, -0.05).
        PutFloat(positions, h * (face.normal[axis] + kCorners[c][0] * face.u[axis] +
                                 kCorners[c][1] * face.v[axis]));
        PutFloat(normals, face.normal[axis]);
      }
      PutFloat(uvs, kUvs[c][0]);
      PutFloat(uvs, kUvs[c][1]);
    }
    const auto first = static_cast<std::uint16_t>(4 * f);
    // Two triangles that share the diagonal from corner 0 to 2 and keep the winding. Face 2 starts
    // at vertex 8 and gives 8, 9, 10, 8, 10, 11.
    for (int corner : {0, 1, 2, 0, 2, 3}) {
      const auto index = static_cast<std::uint16_t>(first + corner);
      indices.push_back(static_cast<std::uint8_t>(index & 0xFF));
      indices.push_back(static_cast<std::uint8_t>(index >> 8));
    }
  }
  SampleModelFiles files;
  files.picture = std::move(picture).Value();
  // The order must match the offsets computed below: positions at 0, normals at 288, uvs at 576
  // and indices at 768, 840 bytes in total. With the floats first, each offset stays a multiple of
  // 4, as their alignment requires.
  files.buffer = positions;
  files.buffer.insert(files.buffer.end(), normals.begin(), normals.end());
  files.buffer.insert(files.buffer.end(), uvs.begin(), uvs.end());
  files.buffer.insert(files.buffer.end(), indices.begin(), indices.end());
  const std::size_t vertices = 4 * kFaces.size();
  const std::size_t normalsAt = positions.size();
  const std::size_t uvsAt = normalsAt + normals.size();
  const std::size_t indicesAt = uvsAt + uvs.size();

  // The numbers in the JSON are positions in its arrays, so reordering the views or accessors
  // means changing the references to them. glTF requires min and max on the POSITION accessor; h
  // is the same float that the buffer holds. The index count 36 is 6 faces of 6.
  const ojson gltf = {
      {"asset", {{"version", "2.0"}, {"generator", "orvanta sample-media"}}},
      {"scene", 0},
      {"scenes", {{{"nodes", {0}}}}},
      {"nodes", {{{"name", label}, {"mesh", 0}}}},
      {"meshes",
       {{{"name", label},
         {"primitives",
          {{{"attributes", {{"POSITION", 0}, {"NORMAL", 1}, {"TEXCOORD_0", 2}}},
            {"indices", 3},
            {"material", 0}}}}}}},
      {"materials",
       {{{"name", label},
         {"pbrMetallicRoughness",
          {{"baseColorFactor", {1.0, 0.9, 0.8, 1.0}},
           {"baseColorTexture", {{"index", 0}}},
           {"metallicFactor", 0.0}}}}}},
      {"textures", {{{"source", 0}}}},
      {"images", {{{"uri", name + ".jpg"}}}},
      {"buffers", {{{"uri", name + ".bin"}, {"byteLength", files.buffer.size()}}}},
      {"bufferViews",
       {View(0, positions.size(), kArrayBuffer), View(normalsAt, normals.size(), kArrayBuffer),
        View(uvsAt, uvs.size(), kArrayBuffer),
        View(indicesAt, indices.size(), kElementArrayBuffer)}},
      {"accessors",
       {{{"bufferView", 0},
         {"componentType", kFloat},
         {"count", vertices},
         {"type", "VEC3"},
         {"min", {-h, -h, -h}},
         {"max", {h, h, h}}},
        {{"bufferView", 1}, {"componentType", kFloat}, {"count", vertices}, {"type", "VEC3"}},
        {{"bufferView", 2}, {"componentType", kFloat}, {"count", vertices}, {"type", "VEC2"}},
        {{"bufferView", 3}, {"componentType", kUnsignedShort}, {"count", 36}, {"type", "SCALAR"}}}},
  };
  files.gltf = gltf.dump(2) + "\n";
  return R::Success(std::move(files));
}

platform::Result<bool> WriteSampleModel(const std::filesystem::path& gltfFile,
                                        const std::string& label, std::uint32_t seed, float edge,
                                        int pictureSize) {
  using R = platform::Result<bool>;
  // "Models/cube.gltf" gives "cube", which the JSON uses for "cube.bin" and "cube.jpg".
  const std::string name = gltfFile.stem().string();
  auto files = MakeSampleModel(name, label, seed, edge, pictureSize);
  if (!files) return R::Failure(files.Error());
  const std::filesystem::path folder = gltfFile.parent_path();
  // The chain stops at the first failure; files written before it stay in place.
  if (!platform::CreateFolder(folder) || !platform::WriteTextFile(gltfFile, files.Value().gltf) ||
      !platform::WriteFileBytes(folder / (name + ".bin"), files.Value().buffer) ||
      !platform::WriteFileBytes(folder / (name + ".jpg"), files.Value().picture))
    return R::Failure("cannot be written to " + folder.string());
  return R::Success(true);
}

}  // namespace app
