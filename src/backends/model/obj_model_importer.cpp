/*
 * Turns an OBJ file into an ImportedModel by way of tinyobjloader. Material files and pictures are
 * fetched through the caller's reader, and the pictures stay encoded. Materials are converted
 * before the faces, because face material numbers are checked against the converted list. Each
 * shape is then split into one mesh per material, with shared vertices merged, z negated and the
 * winding reversed. A file that cannot be read or a face index out of range fails the whole
 * import.
 */
#include "backends/model/obj_model_importer.h"

#include <tiny_obj_loader.h>

#include <map>
#include <sstream>
#include <tuple>

namespace platform {
namespace {

using ModelResult = Result<ImportedModel>;

std::string TextOf(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Material files come through the caller's reader; the first failure is kept, since tinyobjloader
// only warns about a material file it cannot read.
class BesideMaterialReader : public tinyobj::MaterialReader {
 public:
  // Keeps only a reference, so the caller's reader must outlive this object.
  explicit BesideMaterialReader(const ModelFileReader& read) : read_(read) {}

  bool operator()(const std::string& name, std::vector<tinyobj::material_t>* materials,
                  std::map<std::string, int>* byName, std::string* warn,
                  std::string* err) override {
    auto bytes = read_(name);
    if (!bytes) {
      // The message is kept for Import to collect through failure() after parsing; later failures
      // do not replace the first.
      if (failure_.empty()) failure_ = "material file '" + name + "': " + bytes.Error();
      return false;
    }
    std::istringstream stream(TextOf(bytes.Value()));
    tinyobj::LoadMtl(byName, materials, &stream, warn, err);
    return true;
  }
  const std::string& failure() const { return failure_; }

 private:
  const ModelFileReader& read_;
  std::string failure_;
};

// Tells the picture's type from its leading bytes, so a misleading file extension does no harm.
std::string MimeTypeOf(const std::vector<std::uint8_t>& bytes) {
  if (bytes.size() >= 8 && bytes[0] == 0x89 && bytes[1] == 'P' && bytes[2] == 'N' &&
      bytes[3] == 'G')
    return "image/png";
  if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
    return "image/jpeg";
  return "";
}

// Gives one material for each source material, in the same order, so the material numbers on the
// faces can index the result directly. Pictures are appended to `images`, and the first one that
// cannot be read or recognised ends the conversion.
Result<std::vector<ImportedMaterial>> ConvertMaterials(
    const std::vector<tinyobj::material_t>& materials, const ModelFileReader& readBeside,
    std::vector<ImportedImage>& images) {
  using R = Result<std::vector<ImportedMaterial>>;
  std::vector<ImportedMaterial> converted;
  std::map<std::string, int> imageByName;
  for (const tinyobj::material_t& m : materials) {
    ImportedMaterial material{
        .name = m.name,
        .baseColor = {static_cast<float>(m.diffuse[0]), static_cast<float>(m.diffuse[1]),
                      static_cast<float>(m.diffuse[2]), static_cast<float>(m.dissolve)}};
    material.transparent = m.dissolve < 1.0;
    if (!m.diffuse_texname.empty()) {
      // Materials naming the same texture share one image. If three materials name a.png, b.png
      // and a.png, they get images 0, 1 and 0, and a.png is read once.
      auto known = imageByName.find(m.diffuse_texname);
      if (known == imageByName.end()) {
        auto bytes = readBeside(m.diffuse_texname);
        if (!bytes) return R::Failure("texture '" + m.diffuse_texname + "': " + bytes.Error());
        std::string mime = MimeTypeOf(bytes.Value());
        if (mime.empty())
          return R::Failure("texture '" + m.diffuse_texname + "' is neither JPEG nor PNG");
        images.push_back({.name = m.diffuse_texname,
                          .mimeType = std::move(mime),
                          .bytes = std::move(bytes).Value()});
        known = imageByName.emplace(m.diffuse_texname, static_cast<int>(images.size()) - 1).first;
      }
      material.baseColorImage = known->second;
    }
    converted.push_back(std::move(material));
  }
  return R::Success(std::move(converted));
}

// One face corner's attributes, checked against the file's lists.
struct Corner {
  int position, normal, uv;
  // The ordering lets Corner be the key of the vertex map; two corners are the same only if all
  // three numbers match.
  auto operator<=>(const Corner&) const = default;
};

// Collects the triangles of one shape that share a material. A position used with two different
// normals becomes two vertices, since a vertex here has a single index for all its attributes.
class MeshBuilder {
 public:
  MeshBuilder(const tinyobj::attrib_t& attrib, std::string name, int material) : attrib_(attrib) {
    mesh_.name = std::move(name);
    mesh_.material = material;
  }

  // Adds one triangle, its winding reversed for the left-handed engine.
  std::string AddTriangle(const tinyobj::index_t* corners) {
    // Negating z mirrors the model, so the last two corners are swapped to keep the faces pointing
    // the same way. On an error the corners already added stay in the mesh, and Import then gives
    // up the whole model.
    for (int i : {0, 2, 1}) {
      const tinyobj::index_t& c = corners[i];
      // A position is required, while a negative normal or texture index means the corner has
      // none. With 9 floats in the list, index 2 ends at element 8 and passes; index 3 would need
      // element 11 and is refused.
      if (c.vertex_index < 0 ||
          static_cast<std::size_t>(c.vertex_index) * 3 + 2 >= attrib_.vertices.size())
        return "a face names a vertex the model does not have";
      if (c.normal_index >= 0 &&
          static_cast<std::size_t>(c.normal_index) * 3 + 2 >= attrib_.normals.size())
        return "a face names a normal the model does not have";
      if (c.texcoord_index >= 0 &&
          static_cast<std::size_t>(c.texcoord_index) * 2 + 1 >= attrib_.texcoords.size())
        return "a face names a texture coordinate the model does not have";
      mesh_.indices.push_back(VertexOf({c.vertex_index, c.normal_index, c.texcoord_index}));
    }
    return "";
  }

  // Normals and texture coordinates are kept only when every corner has them.
  ImportedMesh Finish() && {
    if (missingNormal_) mesh_.normals.clear();
    if (missingUv_) mesh_.uvs.clear();
    return std::move(mesh_);
  }
  bool empty() const { return mesh_.indices.empty(); }

 private:
  // Returns the existing vertex for a corner seen before, or appends a new one. AddTriangle has
  // already checked the ranges, so the lists are read here without further tests.
  std::uint32_t VertexOf(const Corner& corner) {
    if (auto it = vertices_.find(corner); it != vertices_.end()) return it->second;
    const auto p = static_cast<std::size_t>(corner.position) * 3;
    mesh_.positions.push_back(
        {attrib_.vertices[p], attrib_.vertices[p + 1], -attrib_.vertices[p + 2]});
    if (corner.normal >= 0) {
      const auto n = static_cast<std::size_t>(corner.normal) * 3;
      mesh_.normals.push_back(
          {attrib_.normals[n], attrib_.normals[n + 1], -attrib_.normals[n + 2]});
    } else {
      missingNormal_ = true;
      // The placeholder keeps normals in step with positions, so one index fits both until Finish
      // drops the list.
      mesh_.normals.push_back({0, 0, 0});
    }
    if (corner.uv >= 0) {
      const auto t = static_cast<std::size_t>(corner.uv) * 2;
      // v is taken as written, because OBJ counts it from the bottom of the picture.
      mesh_.uvs.push_back({attrib_.texcoords[t], attrib_.texcoords[t + 1]});
    } else {
      missingUv_ = true;
      mesh_.uvs.push_back({0, 0});
    }
    const auto index = static_cast<std::uint32_t>(mesh_.positions.size() - 1);
    vertices_.emplace(corner, index);
    return index;
  }

  // Must outlive the builder; in Import the attributes are declared before any builder and so are
  // destroyed after it.
  const tinyobj::attrib_t& attrib_;
  ImportedMesh mesh_;
  std::map<Corner, std::uint32_t> vertices_;
  bool missingNormal_ = false;
  bool missingUv_ = false;
};

}  // namespace

Result<ImportedModel> ObjModelImporter::Import(std::span<const std::uint8_t> file,
                                               const ModelFileReader& readBeside) const {
  tinyobj::attrib_t attrib;
  std::vector<tinyobj::shape_t> shapes;
  std::vector<tinyobj::material_t> materials;
  std::string warn, err;
  std::istringstream stream(TextOf(file));
  BesideMaterialReader materialReader(readBeside);
  // The first flag asks for polygons to be split into triangles, which the face loop below relies
  // on.
  if (!tinyobj::LoadObj(&attrib, &shapes, &materials, &warn, &err, &stream, &materialReader, true,
                        false))
    return ModelResult::Failure("not a readable OBJ model: " + (err.empty() ? warn : err));
  // Parsing can succeed without a material file, so its failure has to be asked for separately.
  if (!materialReader.failure().empty()) return ModelResult::Failure(materialReader.failure());

  ImportedModel model;
  auto converted = ConvertMaterials(materials, readBeside, model.images);
  if (!converted) return ModelResult::Failure(converted.Error());
  model.materials = std::move(converted).Value();

  for (const tinyobj::shape_t& shape : shapes) {
    const auto& faces = shape.mesh.num_face_vertices;
    std::size_t corner = 0;
    std::map<int, MeshBuilder> byMaterial;
    // Materials in order of first use, since the map sorts by number: faces with materials 2, 0, 2
    // give the mesh for 2 first, then the one for 0.
    std::vector<int> order;
    for (std::size_t f = 0; f < faces.size(); ++f) {
      // The corner position advances by three per face, so any other count would misalign the
      // faces after it.
      if (faces[f] != 3)
        return ModelResult::Failure("a face of '" + shape.name + "' is not a polygon");
      int material = f < shape.mesh.material_ids.size() ? shape.mesh.material_ids[f] : -1;
      // A number beyond the list is treated like a face without a material.
      if (material >= static_cast<int>(model.materials.size())) material = -1;
      auto it = byMaterial.find(material);
      if (it == byMaterial.end()) {
        it = byMaterial.emplace(material, MeshBuilder(attrib, shape.name, material)).first;
        order.push_back(material);
      }
      if (std::string error = it->second.AddTriangle(&shape.mesh.indices[corner]); !error.empty())
        return ModelResult::Failure(error);
      corner += 3;
    }
    // Finish moves each mesh out, so the builders are used up here; a shape without faces adds no
    // mesh.
    for (int material : order) model.meshes.push_back(std::move(byMaterial.at(material)).Finish());
  }
  if (model.meshes.empty()) return ModelResult::Failure("the OBJ model has no faces");
  return ModelResult::Success(std::move(model));
}

}  // namespace platform
