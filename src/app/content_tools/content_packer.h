#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/content_tools/bundle_validator.h"

namespace app {

// Builds a content server tree at `out` from the authoring folder `src`
// (docs/content-authoring.md): the documents and pictures they name, one bundle per target, the
// manifest bundle and the language files. The tree is built beside `out` and checked (CheckContent)
// before it replaces `out`. An `out` that is `src`, lies inside it or holds it is refused, and so
// is one holding anything an earlier pack did not write (by the list each pack leaves in it).
// Packing the same folder twice gives the same bytes. Returns one line per problem; empty on
// success.
std::vector<std::string> PackContent(const std::filesystem::path& src,
                                     const std::filesystem::path& out,
                                     const BundleValidator& validateBundle);

}  // namespace app
