/*
 * Stores a mesh as a block of bytes and reads it back. The signature, version, vertex count,
 * attribute flags and index count come first, then positions, optional normals, optional UVs and
 * indices. EncodeMesh and DecodeMesh go through these in the same order, so a change to one needs
 * the matching change in the other.
 */
#include "engine/assets/mesh_file.h"

#include <bit>
#include <cstring>
#include <optional>
#include <string_view>

namespace engine {
namespace {

constexpr std::string_view kSignature = "OVMESH";
constexpr std::uint16_t kVersion = 1;
// The attributes are bits of one byte: 3 means normals and UVs, 0 neither.
constexpr std::uint8_t kHasNormals = 1;
constexpr std::uint8_t kHasUvs = 2;

class Writer {
 public:
  // The lowest byte goes first whatever the machine's byte order: 258 in two bytes is written as
  // 2, 1.
  void Number(std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  }
  void Float(float value) { Number(std::bit_cast<std::uint32_t>(value), 4); }
  std::vector<std::uint8_t> out;
};

class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> data) : data_(data) {}
  // `bytes` must be at most 4, as the value holds 32 bits. A read that does not fit leaves at_
  // where it was, so at_ never passes the end and the subtraction cannot wrap.
  std::optional<std::uint32_t> Number(int bytes) {
    if (data_.size() - at_ < static_cast<std::size_t>(bytes)) return std::nullopt;
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) value |= static_cast<std::uint32_t>(data_[at_ + i]) << (8 * i);
    at_ += bytes;
    return value;
  }
  std::optional<float> Float() {
    auto bits = Number(4);
    if (!bits) return std::nullopt;
    return std::bit_cast<float>(*bits);
  }
  std::size_t remaining() const { return data_.size() - at_; }

 private:
  std::span<const std::uint8_t> data_;
  std::size_t at_ = 0;
};

}  // namespace

std::vector<std::uint8_t> EncodeMesh(const Mesh& mesh) {
  Writer w;
  w.out.assign(kSignature.begin(), kSignature.end());
  w.Number(kVersion, 2);
  w.Number(static_cast<std::uint32_t>(mesh.vertexCount()), 4);
  const bool normals = !mesh.normals().empty();
  const bool uvs = !mesh.uv().empty();
  w.Number((normals ? kHasNormals : 0) | (uvs ? kHasUvs : 0), 1);
  w.Number(static_cast<std::uint32_t>(mesh.triangles().size()), 4);
  for (const Vector3& p : mesh.vertices()) w.Float(p.x), w.Float(p.y), w.Float(p.z);
  for (const Vector3& n : mesh.normals()) w.Float(n.x), w.Float(n.y), w.Float(n.z);
  for (const Vector2& uv : mesh.uv()) w.Float(uv.x), w.Float(uv.y);
  for (int index : mesh.triangles()) w.Number(static_cast<std::uint32_t>(index), 4);
  return std::move(w.out);
}

platform::Result<std::shared_ptr<Mesh>> DecodeMesh(std::string name,
                                                   std::span<const std::uint8_t> data) {
  using R = platform::Result<std::shared_ptr<Mesh>>;
  if (data.size() < kSignature.size() ||
      std::memcmp(data.data(), kSignature.data(), kSignature.size()) != 0)
    return R::Failure("no mesh data");
  Reader r(data.subspan(kSignature.size()));
  const auto version = r.Number(2);
  const auto vertices = r.Number(4);
  const auto attributes = r.Number(1);
  const auto indices = r.Number(4);
  // Testing the last read is enough: an earlier read that failed left fewer than four bytes, so
  // this four-byte read fails as well.
  if (!indices) return R::Failure("truncated mesh data");
  if (*version != kVersion) return R::Failure("mesh data of version " + std::to_string(*version));
  if (*indices % 3 != 0) return R::Failure("the index count is no multiple of three");
  const bool hasNormals = (*attributes & kHasNormals) != 0;
  const bool hasUvs = (*attributes & kHasUvs) != 0;
  // Checked before anything is allocated, so damaged counts cannot ask for huge buffers.
  const std::uint64_t expected =
      std::uint64_t{*vertices} * (12 + (hasNormals ? 12 : 0) + (hasUvs ? 8 : 0)) +
      std::uint64_t{*indices} * 4;
  // Three vertices with normals and three indices need 3 * 24 + 3 * 4 = 84 bytes. The exact match
  // also guarantees that the unchecked dereferences of Float and Number below hold a value.
  if (expected != r.remaining()) return R::Failure("the mesh data does not match its counts");
  auto read3 = [&](std::vector<Vector3>& out) {
    out.resize(*vertices);
    // Braced initialisers are evaluated left to right, so the reads fill x, y and z in stored
    // order.
    for (auto& v : out) v = {*r.Float(), *r.Float(), *r.Float()};
  };
  std::vector<Vector3> positions, normals;
  std::vector<Vector2> uvs;
  read3(positions);
  if (hasNormals) read3(normals);
  if (hasUvs) {
    uvs.resize(*vertices);
    for (auto& uv : uvs) uv = {*r.Float(), *r.Float()};
  }
  std::vector<int> triangles(*indices);
  for (int& index : triangles) {
    const std::uint32_t value = *r.Number(4);
    // Compared while still unsigned, so a huge index cannot slip through as a negative int.
    if (value >= *vertices) return R::Failure("an index names no vertex");
    index = static_cast<int>(value);
  }
  auto mesh = std::make_shared<Mesh>();
  mesh->name = std::move(name);
  mesh->SetVertices(std::move(positions));
  mesh->SetNormals(std::move(normals));
  mesh->SetUVs(std::move(uvs));
  mesh->SetTriangles(std::move(triangles));
  return R::Success(std::move(mesh));
}

}  // namespace engine
