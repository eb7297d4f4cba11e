#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/content_tools/bundle_validator.h"

namespace app {

// Builds a content server tree at `out` from the authoring folder `src`
// (docs/content-authoring.md): the documents and pictures they name, one bundle per target, the
// manifest bundle and the language files. The tree is built beside `out` and checked (CheckContent)
// before it replaces `out`; an `out` that holds something other than a packed tree is never
// replaced. Packing the same folder twice gives the same bytes. Returns one line per problem; empty
// on success.
std::vector<std::string> PackContent(const std::filesystem::path& src,
                                     const std::filesystem::path& out,
                                     const BundleValidator& validateBundle);

}  // namespace app
