#pragma once

#include <string>
#include <string_view>

namespace bundles {

// A name (a bundle key such as "content/magazine/cover", an object name) as one safe file name:
// letters, digits, "-", "_" and "." stay, every other byte becomes "%" and two hexadecimal
// digits, and so does a leading ".". Different names give different file names, and none can
// climb out of its folder.
std::string EncodeFileName(std::string_view name);

}  // namespace bundles
