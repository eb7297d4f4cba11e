#pragma once

#include <string>
#include <string_view>

namespace platform {

// Joins two path texts with exactly one "/" between them. An absolute second part replaces the
// first, and an empty part yields the other unchanged, as the engine's path combine does; a path
// taken from outside must therefore still be checked with ResolveInside before it is used.
std::string CombinePath(std::string_view first, std::string_view second);

// The path with every backslash replaced by a forward slash: record paths written on Windows.
std::string ForwardSlashes(std::string path);

}  // namespace platform
