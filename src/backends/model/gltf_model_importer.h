#pragma once

#include "backends/backend_only.h"
#include "platform/model/model_importer.h"

namespace platform {

// glTF 2.0 through tinygltf. Every primitive of every mesh becomes one ImportedMesh in the
// mesh's own space (node transforms are not applied), turned from glTF's right-handed space into
// the engine's left-handed one: z is negated and each triangle's winding reversed, and the v
// texture coordinate is flipped because glTF counts it from the top of the picture. Pictures
// stay encoded. Anything the file's accessors or buffer views would read past their buffers is
// refused, and so is JSON nested too deep for the loader (GltfDocumentProblem).
class GltfModelImporter : public ModelImporter {
 public:
  Result<ImportedModel> Import(std::span<const std::uint8_t> file,
                               const ModelFileReader& readBeside) const override;
};

}  // namespace platform
