#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace app {

// Printable pages of an authoring folder's targets, so a person can hold the real thing in front
// of a camera: one PNG per target of every "Datasets/*.json", named "<dataset>-<target>.png" in
// lower case. Each picture sits at its physical width (size times scale x, height from its aspect)
// where its position puts it in the target (x right, y up, metres), inside a thin margin with a
// caption naming the page and its printed size; the PNG records the resolution, so printing at
// 100 % gives the tracked size. The printed boxes that "generated.json" lists as objects get a
// net each (WriteBoxNets).
inline constexpr int kPrintDotsPerInch = 300;
inline constexpr double kPrintMarginMetres = 0.005;

// Metres to printed pixels, rounded.
int PrintPixels(double metres);
// The PNG with its resolution recorded as kPrintDotsPerInch.
std::vector<std::uint8_t> WithPrintResolution(const std::vector<std::uint8_t>& png);

// Returns one line per problem; empty on success.
std::vector<std::string> WritePrintPages(const std::filesystem::path& authoringFolder,
                                         const std::filesystem::path& outputFolder);

}  // namespace app
