#pragma once

#include <filesystem>

namespace app {

// `orvanta bundle list FILE`: the bundle's digest, then each object's kind, size and name.
int BundleListCommand(const std::filesystem::path& file);

// `orvanta bundle extract FILE -o DIR`: writes every object into DIR under its name (a name's
// "/" makes folders; a file extension for its kind is added to a name without one). A name
// that would leave DIR is refused and its object not written.
int BundleExtractCommand(const std::filesystem::path& file, const std::filesystem::path& out);

}  // namespace app
