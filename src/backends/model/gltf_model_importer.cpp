/*
 * Turns a glTF file in memory into an ImportedModel. After GltfDocumentProblem has passed the
 * JSON, tinygltf parses it, fetching companion files through the caller's reader and keeping
 * pictures encoded. Import then converts meshes, materials, pictures, nodes and animations in that
 * order: nodes need the mesh ranges, and animations need the node order. References between parts
 * are indices, so the lists keep the file's order or go through a map. The change to left-handed
 * space is made separately for vertices, node poses and animation keys, and the three must agree.
 */
#include "backends/model/gltf_model_importer.h"

#include <tiny_gltf.h>

#include <cmath>
#include <cstring>
#include <optional>

#include "backends/model/gltf_document_check.h"

namespace platform {
namespace {

using ModelResult = Result<ImportedModel>;

// The number glTF gives to triangle lists; ReadPrimitive also takes -1, a mode left unset.
constexpr int kTriangles = 4;

// The callbacks reach the caller's reader through tinygltf's user pointer.
struct FileAccess {
  // Borrowed from Import's caller, so it is valid only while that call runs.
  const ModelFileReader* read;
};

// Claiming that every file exists lets the read itself fail, so the user sees the reader's own
// reason.
bool AnyFileExists(const std::string&, void*) { return true; }
// Paths are left unexpanded, because the caller's reader and not the file system gives them their
// meaning.
std::string SamePath(const std::string& path, void*) { return path; }
// Messages are appended, each with its own line end; Import strips the trailing ones.
bool ReadBeside(std::vector<unsigned char>* out, std::string* error, const std::string& uri,
                void* user) {
  auto bytes = (*static_cast<FileAccess*>(user)->read)(uri);
  if (!bytes) {
    *error += "\"" + uri + "\": " + bytes.Error() + "\n";
    return false;
  }
  *out = std::move(bytes).Value();
  return true;
}
bool RefuseWrite(std::string* error, const std::string&, const std::vector<unsigned char>&, void*) {
  *error += "the importer writes no files\n";
  return false;
}

// Looks at the leading bytes only, after checking that there are enough of them. Other formats
// give an empty type, which is passed on as it is.
std::string SniffMimeType(const std::vector<unsigned char>& bytes) {
  if (bytes.size() >= 8 && std::memcmp(bytes.data(), "\x89PNG", 4) == 0) return "image/png";
  if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8) return "image/jpeg";
  return "";
}

// Pictures are decoded later, by whoever uses them; here they are only kept.
bool KeepEncoded(tinygltf::Image* image, const int, std::string* error, std::string*, int, int,
                 const unsigned char* bytes, int size, void*) {
  // Tested before the copy below, where a negative size would give an invalid range.
  if (size <= 0) {
    *error += "an empty picture\n";
    return false;
  }
  image->image.assign(bytes, bytes + size);
  // A type declared in the file wins; the bytes are consulted only when there is none.
  if (image->mimeType.empty()) image->mimeType = SniffMimeType(image->image);
  return true;
}

// The bytes of each element an accessor reads, checked to lie inside its buffer.
class AccessorView {
 public:
  // Follows the chain from accessor to buffer view to buffer, checking each index before it is
  // used, then checks the byte ranges. A negative componentType accepts any, leaving the choice to
  // the caller; `what` names the value in error messages.
  static Result<AccessorView> Of(const tinygltf::Model& model, int index, int componentType,
                                 int type, const std::string& what) {
    using R = Result<AccessorView>;
    if (index < 0 || index >= static_cast<int>(model.accessors.size()))
      return R::Failure(what + " names no accessor");
    const tinygltf::Accessor& accessor = model.accessors[index];
    if (accessor.sparse.isSparse) return R::Failure(what + ": sparse accessors are not supported");
    if (componentType >= 0 && accessor.componentType != componentType)
      return R::Failure(what + ": unsupported component type " +
                        std::to_string(accessor.componentType));
    if (accessor.type != type)
      return R::Failure(what + ": unexpected element type " + std::to_string(accessor.type));
    if (accessor.bufferView < 0 ||
        accessor.bufferView >= static_cast<int>(model.bufferViews.size()))
      return R::Failure(what + " names no buffer view");
    const tinygltf::BufferView& view = model.bufferViews[accessor.bufferView];
    if (view.buffer < 0 || view.buffer >= static_cast<int>(model.buffers.size()))
      return R::Failure(what + " names no buffer");
    const std::vector<unsigned char>& buffer = model.buffers[view.buffer].data;
    const int componentSize =
        tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(accessor.componentType));
    const int components =
        tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(accessor.type));
    // tinygltf answers -1 for types it does not know, which must not reach the unsigned sizes
    // below.
    if (componentSize <= 0 || components <= 0) return R::Failure(what + ": unknown element layout");
    const std::size_t elementSize = static_cast<std::size_t>(componentSize) * components;
    // A stride of 0 means tightly packed: three floats then lie 12 bytes apart.
    const std::size_t stride = view.byteStride != 0 ? view.byteStride : elementSize;
    const std::size_t start = view.byteOffset + accessor.byteOffset;
    // A stride shorter than an element would make neighbours overlap. The view's length is
    // compared with what is left after its offset, so the sum is formed only once it is known to
    // fit.
    if (stride < elementSize || view.byteOffset > buffer.size() ||
        view.byteLength > buffer.size() - view.byteOffset)
      return R::Failure(what + ": the buffer view does not fit its buffer");
    const std::size_t viewEnd = view.byteOffset + view.byteLength;
    // An accessor without elements is never read from, so its range is not tested.
    if (accessor.count > 0) {
      const std::size_t available = start <= viewEnd ? viewEnd - start : 0;
      // The last element needs its own bytes but no full stride. With 44 bytes available, 12-byte
      // elements and a stride of 16, (44 - 12) / 16 = 2, so up to three elements fit, the last at
      // bytes 32 to 44. Dividing instead of multiplying keeps a huge count from overflowing.
      if (available < elementSize || accessor.count - 1 > (available - elementSize) / stride)
        return R::Failure(what + " reads past the end of its buffer view");
    }
    return R::Success(
        AccessorView(buffer.data() + start, stride, accessor.count, accessor.componentType));
  }

  std::size_t count() const { return count_; }
  int componentType() const { return componentType_; }
  template <class T>
  T Component(std::size_t element, std::size_t component) const {
    // Copied instead of cast, since the bytes need not be aligned for T. The caller must choose a
    // T that matches componentType() and stay below count().
    T value;
    std::memcpy(&value, data_ + element * stride_ + component * sizeof(T), sizeof(T));
    return value;
  }

 private:
  AccessorView(const unsigned char* data, std::size_t stride, std::size_t count, int componentType)
      : data_(data), stride_(stride), count_(count), componentType_(componentType) {}

  // Points into the tinygltf model's buffer, so the model must outlive the view and its buffers
  // must not change meanwhile.
  const unsigned char* data_;
  std::size_t stride_;
  std::size_t count_;
  int componentType_;
};

// Meant for N of 2 or 3: whatever is not 2 is looked up as a three-component vector. The values
// are copied out, so the result does not depend on the model.
template <std::size_t N>
Result<std::vector<std::array<float, N>>> ReadFloats(const tinygltf::Model& model, int index,
                                                     const std::string& what) {
  using R = Result<std::vector<std::array<float, N>>>;
  const int type = N == 2 ? TINYGLTF_TYPE_VEC2 : TINYGLTF_TYPE_VEC3;
  auto view = AccessorView::Of(model, index, TINYGLTF_COMPONENT_TYPE_FLOAT, type, what);
  if (!view) return R::Failure(view.Error());
  std::vector<std::array<float, N>> values(view.Value().count());
  for (std::size_t i = 0; i < values.size(); ++i)
    for (std::size_t c = 0; c < N; ++c) values[i][c] = view.Value().template Component<float>(i, c);
  return R::Success(std::move(values));
}

Result<std::vector<std::uint32_t>> ReadIndices(const tinygltf::Model& model, int index,
                                               const std::string& what) {
  using R = Result<std::vector<std::uint32_t>>;
  // Any component type passes here, because the switch below sorts out the widths.
  auto view = AccessorView::Of(model, index, -1, TINYGLTF_TYPE_SCALAR, what);
  if (!view) return R::Failure(view.Error());
  const AccessorView& v = view.Value();
  std::vector<std::uint32_t> indices(v.count());
  for (std::size_t i = 0; i < indices.size(); ++i) {
    // Narrow indices are widened to 32 bits, so the rest of the import knows a single index type.
    switch (v.componentType()) {
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        indices[i] = v.Component<std::uint8_t>(i, 0);
        break;
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
        indices[i] = v.Component<std::uint16_t>(i, 0);
        break;
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
        indices[i] = v.Component<std::uint32_t>(i, 0);
        break;
      // Signed and float components end here.
      default:
        return R::Failure(what + ": indices must be unsigned integers");
    }
  }
  return R::Success(std::move(indices));
}

// An absent attribute gives nothing, which differs from a present one with a bad index;
// AccessorView::Of reports the latter.
std::optional<int> Attribute(const tinygltf::Primitive& primitive, const char* name) {
  auto it = primitive.attributes.find(name);
  if (it == primitive.attributes.end()) return std::nullopt;
  return it->second;
}

// Reads and checks everything in the file's own space and converts only at the end, when the
// counts and indices are known to be good.
Result<ImportedMesh> ReadPrimitive(const tinygltf::Model& model,
                                   const tinygltf::Primitive& primitive, const std::string& name) {
  using R = Result<ImportedMesh>;
  if (primitive.mode != -1 && primitive.mode != kTriangles)
    return R::Failure(name + ": only triangle lists are supported (mode " +
                      std::to_string(primitive.mode) + ")");
  const auto position = Attribute(primitive, "POSITION");
  if (!position) return R::Failure(name + " has no POSITION");
  ImportedMesh mesh;
  mesh.name = name;
  auto positions = ReadFloats<3>(model, *position, name + " POSITION");
  if (!positions) return R::Failure(positions.Error());
  mesh.positions = std::move(positions).Value();
  // The positions set the vertex count that the other attributes and the indices are measured
  // against.
  const std::size_t vertices = mesh.positions.size();
  if (const auto normal = Attribute(primitive, "NORMAL")) {
    auto normals = ReadFloats<3>(model, *normal, name + " NORMAL");
    if (!normals) return R::Failure(normals.Error());
    mesh.normals = std::move(normals).Value();
  }
  if (const auto uv = Attribute(primitive, "TEXCOORD_0")) {
    auto uvs = ReadFloats<2>(model, *uv, name + " TEXCOORD_0");
    if (!uvs) return R::Failure(uvs.Error());
    mesh.uvs = std::move(uvs).Value();
  }
  // Normals and texture coordinates are optional, so empty lists pass; one that is there needs an
  // entry for each vertex.
  if ((!mesh.normals.empty() && mesh.normals.size() != vertices) ||
      (!mesh.uvs.empty() && mesh.uvs.size() != vertices))
    return R::Failure(name + ": the attributes have different vertex counts");
  if (primitive.indices >= 0) {
    auto indices = ReadIndices(model, primitive.indices, name + " indices");
    if (!indices) return R::Failure(indices.Error());
    mesh.indices = std::move(indices).Value();
  } else {
    // Without an index list the vertices are taken in file order: six of them give 0 to 5, two
    // triangles.
    for (std::size_t i = 0; i < vertices; ++i)
      mesh.indices.push_back(static_cast<std::uint32_t>(i));
  }
  // The winding loop at the end steps by three and touches i + 2, so it relies on this.
  if (mesh.indices.size() % 3 != 0)
    return R::Failure(name + ": the index count is no multiple of three");
  for (std::uint32_t index : mesh.indices)
    if (index >= vertices)
      return R::Failure(name + ": an index names vertex " + std::to_string(index) + " of " +
                        std::to_string(vertices));
  // Only the upper end is refused; a negative number passes through and stands for no material.
  if (primitive.material >= static_cast<int>(model.materials.size()))
    return R::Failure(name + " names no material " + std::to_string(primitive.material));
  mesh.material = primitive.material;

  // Into the engine's left-handed space: mirror z, which turns every face inside out unless
  // its winding is reversed too.
  for (auto& p : mesh.positions) p[2] = -p[2];
  for (auto& n : mesh.normals) n[2] = -n[2];
  // Texture rows are counted from the opposite edge, so 0.25 becomes 0.75.
  for (auto& uv : mesh.uvs) uv[1] = 1.0f - uv[1];
  // Swapping the last two corners reverses the winding: (0, 1, 2) becomes (0, 2, 1).
  for (std::size_t i = 0; i < mesh.indices.size(); i += 3)
    std::swap(mesh.indices[i + 1], mesh.indices[i + 2]);
  return R::Success(std::move(mesh));
}

// Resolves the base colour's path from material to texture to picture here, so the result names a
// picture directly. A material without a base colour texture keeps the default baseColorImage.
Result<ImportedMaterial> ReadMaterial(const tinygltf::Model& model,
                                      const tinygltf::Material& source, std::size_t index) {
  using R = Result<ImportedMaterial>;
  ImportedMaterial material;
  material.name = source.name.empty() ? "material " + std::to_string(index) : source.name;
  const auto& factor = source.pbrMetallicRoughness.baseColorFactor;
  // A factor of another length leaves the default colour in place.
  if (factor.size() == 4)
    for (std::size_t c = 0; c < 4; ++c) material.baseColor[c] = static_cast<float>(factor[c]);
  const int texture = source.pbrMetallicRoughness.baseColorTexture.index;
  if (texture >= 0) {
    if (texture >= static_cast<int>(model.textures.size()))
      return R::Failure(material.name + " names no texture " + std::to_string(texture));
    const int image = model.textures[texture].source;
    // tinygltf leaves the source at -1 when a texture names no picture, so both ends are tested.
    if (image < 0 || image >= static_cast<int>(model.images.size()))
      return R::Failure(material.name + "'s texture names no picture");
    // The index stays valid because Import copies all pictures in the file's order.
    material.baseColorImage = image;
  }
  // Any other alpha mode, cut-out masks included, counts as not transparent.
  material.transparent = source.alphaMode == "BLEND";
  return R::Success(std::move(material));
}

// A glTF pose (right-handed) in the engine's left-handed space: z mirrored, so a rotation keeps
// its angle about a mirrored axis.
void MirrorZ(ImportedNode& node) {
  // Only x and y of the quaternion change sign: a turn about z looks the same after mirroring z,
  // while a turn about x or y runs the other way. Scale acts along the axes and needs no change.
  node.translation[2] = -node.translation[2];
  node.rotation[0] = -node.rotation[0];
  node.rotation[1] = -node.rotation[1];
}

// A column-major matrix without shear as translation, rotation and scale.
void Decompose(const std::vector<double>& m, ImportedNode& node) {
  // The lengths of the first three columns are the scales; dividing by them leaves a pure
  // rotation.
  double scale[3];
  for (int c = 0; c < 3; ++c)
    scale[c] =
        std::sqrt(m[c * 4] * m[c * 4] + m[c * 4 + 1] * m[c * 4 + 1] + m[c * 4 + 2] * m[c * 4 + 2]);
  // Takes row and column although the matrix is stored by columns. A column of length zero is
  // replaced by the identity's, which avoids a division by zero.
  auto r = [&](int row, int column) {
    return scale[column] > 0 ? m[column * 4 + row] / scale[column] : (row == column ? 1.0 : 0.0);
  };
  // Each branch first derives the quaternion part that is large for this rotation and divides by
  // it, because dividing by one near zero would ruin the result. The identity has trace 3, so s =
  // 0.25 and w = 1. A half turn about x has the diagonal (1, -1, -1) and trace -1; the second
  // branch gets s = 4, x = 1 and w = 0.
  const double trace = r(0, 0) + r(1, 1) + r(2, 2);
  double q[4];
  if (trace > 0) {
    const double s = 0.5 / std::sqrt(trace + 1.0);
    q[3] = 0.25 / s;
    q[0] = (r(2, 1) - r(1, 2)) * s;
    q[1] = (r(0, 2) - r(2, 0)) * s;
    q[2] = (r(1, 0) - r(0, 1)) * s;
  } else if (r(0, 0) > r(1, 1) && r(0, 0) > r(2, 2)) {
    const double s = 2.0 * std::sqrt(1.0 + r(0, 0) - r(1, 1) - r(2, 2));
    q[3] = (r(2, 1) - r(1, 2)) / s;
    q[0] = 0.25 * s;
    q[1] = (r(0, 1) + r(1, 0)) / s;
    q[2] = (r(0, 2) + r(2, 0)) / s;
  } else if (r(1, 1) > r(2, 2)) {
    const double s = 2.0 * std::sqrt(1.0 + r(1, 1) - r(0, 0) - r(2, 2));
    q[3] = (r(0, 2) - r(2, 0)) / s;
    q[0] = (r(0, 1) + r(1, 0)) / s;
    q[1] = 0.25 * s;
    q[2] = (r(1, 2) + r(2, 1)) / s;
  } else {
    const double s = 2.0 * std::sqrt(1.0 + r(2, 2) - r(0, 0) - r(1, 1));
    q[3] = (r(1, 0) - r(0, 1)) / s;
    q[0] = (r(0, 2) + r(2, 0)) / s;
    q[1] = (r(1, 2) + r(2, 1)) / s;
    q[2] = 0.25 * s;
  }
  for (int i = 0; i < 3; ++i) {
    // Elements 12 to 14 are the fourth column, which holds the translation.
    node.translation[i] = static_cast<float>(m[12 + i]);
    node.scale[i] = static_cast<float>(scale[i]);
  }
  // The order is x, y, z, w, as in glTF, and MirrorZ counts on it.
  for (int i = 0; i < 4; ++i) node.rotation[i] = static_cast<float>(q[i]);
}

ImportedNode ReadNode(const tinygltf::Node& source, std::size_t index) {
  ImportedNode node;
  node.name = source.name.empty() ? "node " + std::to_string(index) : source.name;
  // A full matrix takes precedence over separate parts. Without one, parts the file leaves out
  // keep ImportedNode's defaults.
  if (source.matrix.size() == 16) {
    Decompose(source.matrix, node);
  } else {
    for (std::size_t i = 0; i < 3 && i < source.translation.size(); ++i)
      node.translation[i] = static_cast<float>(source.translation[i]);
    if (source.rotation.size() == 4)
      for (std::size_t i = 0; i < 4; ++i) node.rotation[i] = static_cast<float>(source.rotation[i]);
    for (std::size_t i = 0; i < 3 && i < source.scale.size(); ++i)
      node.scale[i] = static_cast<float>(source.scale[i]);
  }
  // Done once for both forms, after Decompose has worked in the file's own space.
  MirrorZ(node);
  return node;
}

// The nodes of the scene shown by default (or of every root), parents before children. `order`
// maps a file's node to its place in the result (-1: not shown). `meshRange` gives each file
// mesh its first imported mesh and count.
Result<std::vector<ImportedNode>> ReadNodes(const tinygltf::Model& model,
                                            const std::vector<std::pair<int, int>>& meshRange,
                                            std::vector<int>& order) {
  using R = Result<std::vector<ImportedNode>>;
  const int count = static_cast<int>(model.nodes.size());
  // Filled for the whole file before the walk, so that a child named twice, even by the same node,
  // is refused whether it is shown or not.
  std::vector<int> parent(model.nodes.size(), -1);
  for (int n = 0; n < count; ++n)
    for (int child : model.nodes[n].children) {
      if (child < 0 || child >= count || child == n)
        return R::Failure("node " + std::to_string(n) + " names no child " + std::to_string(child));
      if (parent[child] != -1)
        return R::Failure("node " + std::to_string(child) + " has two parents");
      parent[child] = n;
    }
  std::vector<int> roots;
  // A file that names no default scene shows its first one.
  const int sceneIndex = model.defaultScene >= 0 ? model.defaultScene : 0;
  if (sceneIndex < static_cast<int>(model.scenes.size())) {
    roots = model.scenes[sceneIndex].nodes;
  } else {
    // Without a usable scene, every node that is nobody's child becomes a root.
    for (int n = 0; n < count; ++n)
      if (parent[n] == -1) roots.push_back(n);
  }
  order.assign(model.nodes.size(), -1);
  std::vector<ImportedNode> nodes;
  std::vector<std::pair<int, int>> pending;  // file node, parent in the result
  // The list is used as a stack, so pushing in reverse makes the first root come out first. An
  // explicit stack also keeps deep hierarchies off the call stack.
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) pending.emplace_back(*it, -1);
  while (!pending.empty()) {
    const auto [n, into] = pending.back();
    pending.pop_back();
    if (n < 0 || n >= count) return R::Failure("the scene names no node " + std::to_string(n));
    // Catches a scene that lists the same root twice, and bounds the walk to one visit per node.
    if (order[n] != -1) return R::Failure("node " + std::to_string(n) + " is reached twice");
    // Refusing such a root also keeps loops out: in a loop each node has a parent, so none of them
    // can start the walk.
    if (into == -1 && parent[n] != -1)
      return R::Failure("the scene's root node " + std::to_string(n) + " has a parent");
    // Set before the children are queued, since they take this position as their parent.
    order[n] = static_cast<int>(nodes.size());
    ImportedNode node = ReadNode(model.nodes[n], static_cast<std::size_t>(n));
    node.parent = into;
    if (const int mesh = model.nodes[n].mesh; mesh >= 0) {
      if (mesh >= static_cast<int>(meshRange.size()))
        return R::Failure(node.name + " names no mesh " + std::to_string(mesh));
      // A range of (3, 2) gives the node the imported meshes 3 and 4.
      for (int m = 0; m < meshRange[mesh].second; ++m)
        node.meshes.push_back(meshRange[mesh].first + m);
    }
    nodes.push_back(std::move(node));
    const auto& children = model.nodes[n].children;
    // Reversed for the same reason as the roots, which keeps siblings in file order.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
      pending.emplace_back(*it, order[n]);
  }
  return R::Success(std::move(nodes));
}

// Turns each supported channel into a list of times and values. `order` must come from ReadNodes:
// it translates the file's node numbers into places in the imported list.
Result<ImportedAnimation> ReadAnimation(const tinygltf::Model& model,
                                        const tinygltf::Animation& source, std::size_t index,
                                        const std::vector<int>& order) {
  using R = Result<ImportedAnimation>;
  ImportedAnimation animation;
  animation.name = source.name.empty() ? "animation " + std::to_string(index) : source.name;
  for (const tinygltf::AnimationChannel& channel : source.channels) {
    using Path = ImportedChannel::Path;
    Path path;
    if (channel.target_path == "translation")
      path = Path::Translation;
    else if (channel.target_path == "rotation")
      path = Path::Rotation;
    else if (channel.target_path == "scale")
      path = Path::Scale;
    else
      continue;  // morph weights: the engine has no morph targets
    if (channel.target_node < 0 || channel.target_node >= static_cast<int>(order.size()))
      return R::Failure(animation.name + " names no node " + std::to_string(channel.target_node));
    if (order[channel.target_node] < 0) continue;  // a node the scene does not show
    if (channel.sampler < 0 || channel.sampler >= static_cast<int>(source.samplers.size()))
      return R::Failure(animation.name + " names no sampler " + std::to_string(channel.sampler));
    const tinygltf::AnimationSampler& sampler = source.samplers[channel.sampler];
    const std::string what = animation.name + " " + channel.target_path;
    auto input = AccessorView::Of(model, sampler.input, TINYGLTF_COMPONENT_TYPE_FLOAT,
                                  TINYGLTF_TYPE_SCALAR, what + " times");
    if (!input) return R::Failure(input.Error());
    // A rotation key is a quaternion; translation and scale have three parts, and their fourth
    // value stays 0.
    const int components = path == Path::Rotation ? 4 : 3;
    auto output = AccessorView::Of(model, sampler.output, TINYGLTF_COMPONENT_TYPE_FLOAT,
                                   components == 4 ? TINYGLTF_TYPE_VEC4 : TINYGLTF_TYPE_VEC3,
                                   what + " values");
    if (!output) return R::Failure(output.Error());
    // A cubic spline keeps (in-tangent, value, out-tangent) per key; its values are taken and
    // joined linearly.
    const bool cubic = sampler.interpolation == "CUBICSPLINE";
    const std::size_t keys = input.Value().count();
    // Five keys need five values, or fifteen with a cubic spline. At least one key is required.
    if (keys == 0 || output.Value().count() != keys * (cubic ? 3 : 1))
      return R::Failure(what + ": the key times and values do not pair up");
    ImportedChannel imported{
        .node = order[channel.target_node], .path = path, .step = sampler.interpolation == "STEP"};
    for (std::size_t k = 0; k < keys; ++k) {
      const float time = input.Value().Component<float>(k, 0);
      // Equal neighbouring times are let through. The finite test has to come along because a
      // comparison with NaN is false and would not catch it.
      if (!std::isfinite(time) || (k > 0 && time < imported.times.back()))
        return R::Failure(what + ": the key times do not increase");
      imported.times.push_back(time);
      std::array<float, 4> value{0.0f, 0.0f, 0.0f, 0.0f};
      // In a cubic spline, key 2 has its value at element 3 * 2 + 1 = 7, between its two tangents.
      for (int c = 0; c < components; ++c)
        value[c] = output.Value().Component<float>(cubic ? 3 * k + 1 : k, c);
      // The same sign changes as in MirrorZ; if they differed, a node would jump away from its
      // rest pose as soon as it is animated.
      if (path == Path::Translation) value[2] = -value[2];
      if (path == Path::Rotation) value[0] = -value[0], value[1] = -value[1];
      imported.values.push_back(value);
    }
    animation.channels.push_back(std::move(imported));
  }
  return R::Success(std::move(animation));
}

}  // namespace

Result<ImportedModel> GltfModelImporter::Import(std::span<const std::uint8_t> file,
                                                const ModelFileReader& readBeside) const {
  // Has to run before tinygltf sees the bytes, because it guards against input the loader does not
  // check for itself.
  if (const auto problem = GltfDocumentProblem(file))
    return ModelResult::Failure("not a readable glTF 2.0 model: " + *problem);
  // Lives on the stack beside the loader, which holds its address for the callbacks.
  FileAccess access{&readBeside};
  tinygltf::TinyGLTF loader;
  loader.SetFsCallbacks({&AnyFileExists, &SamePath, &ReadBeside, &RefuseWrite, &access});
  // Replaces tinygltf's own decoding, so picture bytes arrive in the model still compressed.
  loader.SetImageLoader(&KeepEncoded, nullptr);
  tinygltf::Model model;
  std::string error;
  std::string warning;
  const bool binary = IsBinaryGltf(file);
  const auto length = static_cast<unsigned int>(file.size());
  const bool loaded =
      binary ? loader.LoadBinaryFromMemory(&model, &error, &warning, file.data(), length, "")
             : loader.LoadASCIIFromString(&model, &error, &warning,
                                          reinterpret_cast<const char*>(file.data()), length, "");
  // The callbacks end their messages with a line break, which is trimmed to fit the one-line
  // error.
  if (!loaded) {
    while (!error.empty() && error.back() == '\n') error.pop_back();
    return ModelResult::Failure("not a readable glTF 2.0 model: " +
                                (error.empty() ? std::string("no reason given") : error));
  }

  ImportedModel imported;
  // A glTF mesh with several primitives becomes several imported meshes. Meshes with 2 and 3
  // primitives give the ranges (0, 2) and (2, 3), through which ReadNodes translates mesh numbers.
  std::vector<std::pair<int, int>> meshRange;
  for (std::size_t m = 0; m < model.meshes.size(); ++m) {
    const tinygltf::Mesh& mesh = model.meshes[m];
    meshRange.emplace_back(static_cast<int>(imported.meshes.size()),
                           static_cast<int>(mesh.primitives.size()));
    const std::string base = mesh.name.empty() ? "mesh " + std::to_string(m) : mesh.name;
    // The primitive's number joins the name only where a mesh has more than one.
    for (std::size_t p = 0; p < mesh.primitives.size(); ++p) {
      auto primitive =
          ReadPrimitive(model, mesh.primitives[p],
                        mesh.primitives.size() == 1 ? base : base + " " + std::to_string(p));
      if (!primitive) return ModelResult::Failure(primitive.Error());
      imported.meshes.push_back(std::move(primitive).Value());
    }
  }
  // Every material is kept, used or not, so that the numbers stored in the meshes stay right.
  for (std::size_t i = 0; i < model.materials.size(); ++i) {
    auto material = ReadMaterial(model, model.materials[i], i);
    if (!material) return ModelResult::Failure(material.Error());
    imported.materials.push_back(std::move(material).Value());
  }
  for (std::size_t i = 0; i < model.images.size(); ++i) {
    tinygltf::Image& image = model.images[i];
    // The picture's own name comes first, then its file name. A data: URI holds the picture itself
    // and would make a useless name, so a number is used instead.
    std::string name = !image.name.empty() ? image.name
                       : !image.uri.empty() && image.uri.rfind("data:", 0) != 0
                           ? image.uri
                           : "image " + std::to_string(i);
    // The bytes are moved out to avoid a copy. Accessors read from the buffers, not from here, so
    // the animations below are unaffected.
    imported.images.push_back({std::move(name), image.mimeType, std::move(image.image)});
  }
  if (imported.meshes.empty()) return ModelResult::Failure("the model has no meshes");
  std::vector<int> order;
  // Must precede the animations, which read the `order` filled in here.
  auto nodes = ReadNodes(model, meshRange, order);
  if (!nodes) return ModelResult::Failure(nodes.Error());
  imported.nodes = std::move(nodes).Value();
  // A file without shown nodes still displays its meshes, each on a node of its own in the default
  // pose. These nodes have no entry in `order`, so no animation channel can reach them.
  if (imported.nodes.empty())
    for (std::size_t m = 0; m < imported.meshes.size(); ++m)
      imported.nodes.push_back({.name = imported.meshes[m].name, .meshes = {static_cast<int>(m)}});
  for (std::size_t a = 0; a < model.animations.size(); ++a) {
    auto animation = ReadAnimation(model, model.animations[a], a, order);
    if (!animation) return ModelResult::Failure(animation.Error());
    // An animation is kept even if all its channels were skipped, so its place in the list matches
    // the file.
    imported.animations.push_back(std::move(animation).Value());
  }
  return ModelResult::Success(std::move(imported));
}

}  // namespace platform
