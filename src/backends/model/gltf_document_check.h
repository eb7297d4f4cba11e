#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "backends/backend_only.h"

namespace platform {

// Whether the file is a binary glTF model (a header, then its JSON and binary chunks).
bool IsBinaryGltf(std::span<const std::uint8_t> file);

// What the glTF loader must not be given, found in the model's JSON before the loader reads it:
// nesting deeper than kMaxGltfNesting (the loader reads nested values recursively), or a buffer
// view reaching past the byte length its buffer declares (the loader copies pictures from views
// unchecked). Returns the reason to refuse the model, nothing when it may be loaded; JSON that
// cannot be read at all is left to the loader to refuse.
inline constexpr int kMaxGltfNesting = 64;
std::optional<std::string> GltfDocumentProblem(std::span<const std::uint8_t> file);

}  // namespace platform
