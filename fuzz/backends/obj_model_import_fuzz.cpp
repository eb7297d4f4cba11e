// Wavefront OBJ models, as object targets and `orvanta target compile --object` import them,
// with the sample gift box's material file and texture beside them (read once before fuzzing).
// Property: an imported model is whole (imported_model_check.h).
// seeds: examples/sample-content/Objects/*.obj fuzz/corpus/obj_model_import_fuzz/*
#include "backends/model/obj_model_importer.h"
#include "files_beside.h"
#include "fuzz_input.h"
#include "imported_model_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const platform::ObjModelImporter importer;
  static const fuzz::Files beside = fuzz::ReadSourceFolder("examples/sample-content/Objects");
  const auto model = importer.Import(fuzz::AsBytes(data, size), fuzz::ReaderOf(beside));
  if (model) fuzz::Require(fuzz::IsWhole(model.Value()), "an imported model is whole");
  return 0;
}
