// 3D models as `orvanta pack` imports them from authoring folders: glTF text with the files it
// names beside it (the sample model's, read once before fuzzing) or a binary model. Property: an
// imported model is whole (imported_model_check.h).
// seeds: examples/sample-content/Models/*.gltf
#include "backends/model/gltf_model_importer.h"
#include "files_beside.h"
#include "fuzz_input.h"
#include "imported_model_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const platform::GltfModelImporter importer;
  static const fuzz::Files beside = fuzz::ReadSourceFolder("examples/sample-content/Models");
  const auto model = importer.Import(fuzz::AsBytes(data, size), fuzz::ReaderOf(beside));
  if (model) fuzz::Require(fuzz::IsWhole(model.Value()), "an imported model is whole");
  return 0;
}
