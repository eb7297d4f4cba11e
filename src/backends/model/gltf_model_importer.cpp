#include "backends/model/gltf_model_importer.h"

#include <tiny_gltf.h>

#include <cstring>
#include <optional>

#include "backends/model/gltf_document_check.h"

namespace platform {
namespace {

using ModelResult = Result<ImportedModel>;

constexpr int kTriangles = 4;

// The callbacks reach the caller's reader through tinygltf's user pointer.
struct FileAccess {
  const ModelFileReader* read;
};

bool AnyFileExists(const std::string&, void*) { return true; }
std::string SamePath(const std::string& path, void*) { return path; }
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

std::string SniffMimeType(const std::vector<unsigned char>& bytes) {
  if (bytes.size() >= 8 && std::memcmp(bytes.data(), "\x89PNG", 4) == 0) return "image/png";
  if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8) return "image/jpeg";
  return "";
}

// Pictures are decoded later, by whoever uses them; here they are only kept.
bool KeepEncoded(tinygltf::Image* image, const int, std::string* error, std::string*, int, int,
                 const unsigned char* bytes, int size, void*) {
  if (size <= 0) {
    *error += "an empty picture\n";
    return false;
  }
  image->image.assign(bytes, bytes + size);
  if (image->mimeType.empty()) image->mimeType = SniffMimeType(image->image);
  return true;
}

// The bytes of each element an accessor reads, checked to lie inside its buffer.
class AccessorView {
 public:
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
    if (componentSize <= 0 || components <= 0) return R::Failure(what + ": unknown element layout");
    const std::size_t elementSize = static_cast<std::size_t>(componentSize) * components;
    const std::size_t stride = view.byteStride != 0 ? view.byteStride : elementSize;
    const std::size_t start = view.byteOffset + accessor.byteOffset;
    if (stride < elementSize || view.byteOffset > buffer.size() ||
        view.byteLength > buffer.size() - view.byteOffset)
      return R::Failure(what + ": the buffer view does not fit its buffer");
    const std::size_t viewEnd = view.byteOffset + view.byteLength;
    if (accessor.count > 0) {
      const std::size_t available = start <= viewEnd ? viewEnd - start : 0;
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
    T value;
    std::memcpy(&value, data_ + element * stride_ + component * sizeof(T), sizeof(T));
    return value;
  }

 private:
  AccessorView(const unsigned char* data, std::size_t stride, std::size_t count, int componentType)
      : data_(data), stride_(stride), count_(count), componentType_(componentType) {}

  const unsigned char* data_;
  std::size_t stride_;
  std::size_t count_;
  int componentType_;
};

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
  auto view = AccessorView::Of(model, index, -1, TINYGLTF_TYPE_SCALAR, what);
  if (!view) return R::Failure(view.Error());
  const AccessorView& v = view.Value();
  std::vector<std::uint32_t> indices(v.count());
  for (std::size_t i = 0; i < indices.size(); ++i) {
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
      default:
        return R::Failure(what + ": indices must be unsigned integers");
    }
  }
  return R::Success(std::move(indices));
}

std::optional<int> Attribute(const tinygltf::Primitive& primitive, const char* name) {
  auto it = primitive.attributes.find(name);
  if (it == primitive.attributes.end()) return std::nullopt;
  return it->second;
}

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
  if ((!mesh.normals.empty() && mesh.normals.size() != vertices) ||
      (!mesh.uvs.empty() && mesh.uvs.size() != vertices))
    return R::Failure(name + ": the attributes have different vertex counts");
  if (primitive.indices >= 0) {
    auto indices = ReadIndices(model, primitive.indices, name + " indices");
    if (!indices) return R::Failure(indices.Error());
    mesh.indices = std::move(indices).Value();
  } else {
    for (std::size_t i = 0; i < vertices; ++i)
      mesh.indices.push_back(static_cast<std::uint32_t>(i));
  }
  if (mesh.indices.size() % 3 != 0)
    return R::Failure(name + ": the index count is no multiple of three");
  for (std::uint32_t index : mesh.indices)
    if (index >= vertices)
      return R::Failure(name + ": an index names vertex " + std::to_string(index) + " of " +
                        std::to_string(vertices));
  if (primitive.material >= static_cast<int>(model.materials.size()))
    return R::Failure(name + " names no material " + std::to_string(primitive.material));
  mesh.material = primitive.material;

  // Into the engine's left-handed space: mirror z, which turns every face inside out unless
  // its winding is reversed too.
  for (auto& p : mesh.positions) p[2] = -p[2];
  for (auto& n : mesh.normals) n[2] = -n[2];
  for (auto& uv : mesh.uvs) uv[1] = 1.0f - uv[1];
  for (std::size_t i = 0; i < mesh.indices.size(); i += 3)
    std::swap(mesh.indices[i + 1], mesh.indices[i + 2]);
  return R::Success(std::move(mesh));
}

Result<ImportedMaterial> ReadMaterial(const tinygltf::Model& model,
                                      const tinygltf::Material& source, std::size_t index) {
  using R = Result<ImportedMaterial>;
  ImportedMaterial material;
  material.name = source.name.empty() ? "material " + std::to_string(index) : source.name;
  const auto& factor = source.pbrMetallicRoughness.baseColorFactor;
  if (factor.size() == 4)
    for (std::size_t c = 0; c < 4; ++c) material.baseColor[c] = static_cast<float>(factor[c]);
  const int texture = source.pbrMetallicRoughness.baseColorTexture.index;
  if (texture >= 0) {
    if (texture >= static_cast<int>(model.textures.size()))
      return R::Failure(material.name + " names no texture " + std::to_string(texture));
    const int image = model.textures[texture].source;
    if (image < 0 || image >= static_cast<int>(model.images.size()))
      return R::Failure(material.name + "'s texture names no picture");
    material.baseColorImage = image;
  }
  material.transparent = source.alphaMode == "BLEND";
  return R::Success(std::move(material));
}

}  // namespace

Result<ImportedModel> GltfModelImporter::Import(std::span<const std::uint8_t> file,
                                                const ModelFileReader& readBeside) const {
  if (const auto problem = GltfDocumentProblem(file))
    return ModelResult::Failure("not a readable glTF 2.0 model: " + *problem);
  FileAccess access{&readBeside};
  tinygltf::TinyGLTF loader;
  loader.SetFsCallbacks({&AnyFileExists, &SamePath, &ReadBeside, &RefuseWrite, &access});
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
  if (!loaded) {
    while (!error.empty() && error.back() == '\n') error.pop_back();
    return ModelResult::Failure("not a readable glTF 2.0 model: " +
                                (error.empty() ? std::string("no reason given") : error));
  }

  ImportedModel imported;
  for (std::size_t m = 0; m < model.meshes.size(); ++m) {
    const tinygltf::Mesh& mesh = model.meshes[m];
    const std::string base = mesh.name.empty() ? "mesh " + std::to_string(m) : mesh.name;
    for (std::size_t p = 0; p < mesh.primitives.size(); ++p) {
      auto primitive =
          ReadPrimitive(model, mesh.primitives[p],
                        mesh.primitives.size() == 1 ? base : base + " " + std::to_string(p));
      if (!primitive) return ModelResult::Failure(primitive.Error());
      imported.meshes.push_back(std::move(primitive).Value());
    }
  }
  for (std::size_t i = 0; i < model.materials.size(); ++i) {
    auto material = ReadMaterial(model, model.materials[i], i);
    if (!material) return ModelResult::Failure(material.Error());
    imported.materials.push_back(std::move(material).Value());
  }
  for (std::size_t i = 0; i < model.images.size(); ++i) {
    tinygltf::Image& image = model.images[i];
    std::string name = !image.name.empty() ? image.name
                       : !image.uri.empty() && image.uri.rfind("data:", 0) != 0
                           ? image.uri
                           : "image " + std::to_string(i);
    imported.images.push_back({std::move(name), image.mimeType, std::move(image.image)});
  }
  if (imported.meshes.empty()) return ModelResult::Failure("the model has no meshes");
  return ModelResult::Success(std::move(imported));
}

}  // namespace platform
