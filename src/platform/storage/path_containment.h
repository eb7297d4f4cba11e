#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace platform {

// Decides where a relative path taken from outside (a server document, a file name) leads
// inside `folder`, as the kernel would resolve it: "." and empty components are skipped, ".."
// goes to the parent and symbolic links that exist are followed. The path is refused (nullopt)
// when it is absolute, empty, contains a NUL byte or a component longer than a file name may
// be, when a ".." of its own climbs out of the folder, when a symbolic link leads out of it, when
// a component cannot be examined, or when it ends at the folder itself rather than below it.
// "\" and "~" are ordinary file name characters.
// The result is `folder` joined with the normalized path (links are not substituted in it).
std::optional<std::filesystem::path> ResolveInside(const std::filesystem::path& folder,
                                                   std::string_view relativePath);

bool IsInside(const std::filesystem::path& folder, std::string_view relativePath);

}  // namespace platform
