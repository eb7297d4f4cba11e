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
// caption naming the page and its printed size (in the interface face); the PNG records the
// resolution, so printing at 100 % gives the tracked size. The printed boxes that
// "generated.json" lists as objects get a net each (WriteBoxNets).
inline constexpr int kPrintDotsPerInch = 300;
inline constexpr double kPrintMarginMetres = 0.005;

// Metres to printed pixels, rounded.
int PrintPixels(double metres);
// The PNG with its resolution recorded as kPrintDotsPerInch.
std::vector<std::uint8_t> WithPrintResolution(const std::vector<std::uint8_t>& png);

// Problems stop a page; warnings name pictures with fewer pixels than their printed size takes at
// the print resolution (they print, but soft).
struct PrintPagesReport {
  std::vector<std::string> problems;
  std::vector<std::string> warnings;
};

// Pictures are resampled smoothly to their printed size, their colours kept; the caption is set
// in the interface face, read from `fontsFolder`.
PrintPagesReport WritePrintPages(const std::filesystem::path& authoringFolder,
                                 const std::filesystem::path& outputFolder,
                                 const std::filesystem::path& fontsFolder);

}  // namespace app
