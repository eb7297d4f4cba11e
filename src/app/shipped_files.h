#pragma once

#include <filesystem>

namespace app {

// The folder of the files shipped with the program (scenes/, assets/, examples/), found from
// where the running binary lies: PREFIX/share/orvanta beside an installed PREFIX/bin/orvanta,
// else the nearest folder above the binary holding scenes/ and assets/ (a build in a source
// tree), else the current folder.
std::filesystem::path ShippedFilesFolder();

// Where the shipped files lie relative to a binary at `binary`; empty when nowhere.
std::filesystem::path ShippedFilesFolderFor(const std::filesystem::path& binary);

}  // namespace app
