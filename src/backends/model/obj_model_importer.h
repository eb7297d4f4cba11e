#pragma once

#include "backends/backend_only.h"
#include "platform/model/model_importer.h"

namespace platform {

// Wavefront OBJ through tinyobjloader, with its MTL material file and the pictures the materials
// name (read beside the model). Faces are triangulated; every run of faces that shares a material
// becomes one ImportedMesh. OBJ is right-handed with y up, so z is negated and each triangle's
// winding reversed for the engine; OBJ counts v from the bottom of the picture as the engine
// does. A material file or picture that cannot be read, an index outside the file's lists, or a
// model without faces is refused with the reason.
class ObjModelImporter : public ModelImporter {
 public:
  Result<ImportedModel> Import(std::span<const std::uint8_t> file,
                               const ModelFileReader& readBeside) const override;
};

}  // namespace platform
