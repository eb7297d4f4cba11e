// 3D models as `orvanta pack` imports them from authoring folders: glTF text with the files it
// names beside it (the sample model's, read once before fuzzing) or a binary model. Property: an
// imported model is whole, so that what turns it into meshes and materials needs no checks.
// seeds: examples/sample-content/Models/*.gltf
#include <filesystem>
#include <map>
#include <string>
#include <system_error>

#include "backends/model/gltf_model_importer.h"
#include "fuzz_input.h"
#include "platform/storage/file_system.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The sample model's folder, read once.
const std::map<std::string, Bytes>& FilesBeside() {
  static const std::map<std::string, Bytes> files = [] {
    std::map<std::string, Bytes> read;
    std::error_code ec;
    const auto folder =
        std::filesystem::path(ORVANTA_SOURCE_DIR) / "examples/sample-content/Models";
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
      if (auto bytes = platform::ReadFileBytes(entry.path()))
        read[entry.path().filename().string()] = std::move(bytes).Value();
    return read;
  }();
  return files;
}

bool IsWhole(const platform::ImportedModel& model) {
  for (const platform::ImportedMesh& mesh : model.meshes) {
    const std::size_t vertices = mesh.positions.size();
    if ((!mesh.normals.empty() && mesh.normals.size() != vertices) ||
        (!mesh.uvs.empty() && mesh.uvs.size() != vertices) || mesh.indices.size() % 3 != 0 ||
        mesh.material < -1 || mesh.material >= static_cast<int>(model.materials.size()))
      return false;
    for (std::uint32_t index : mesh.indices)
      if (index >= vertices) return false;
  }
  for (const platform::ImportedMaterial& material : model.materials)
    if (material.baseColorImage < -1 ||
        material.baseColorImage >= static_cast<int>(model.images.size()))
      return false;
  return !model.meshes.empty();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const platform::GltfModelImporter importer;
  const auto model = importer.Import(fuzz::AsBytes(data, size), [](std::string_view uri) {
    const auto& files = FilesBeside();
    const auto file = files.find(std::string(uri));
    if (file == files.end()) return platform::Result<Bytes>::Failure("no file " + std::string(uri));
    return platform::Result<Bytes>::Success(file->second);
  });
  if (model) fuzz::Require(IsWhole(model.Value()), "an imported model is whole");
  return 0;
}
