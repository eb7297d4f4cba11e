#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace platform {
struct TargetRating;
}

namespace app {

// One line of a rating: "4/5 (180 features, 88 % of the picture covered, ...)", then the
// reasons it lost points, separated by "; ".
std::string DescribeRating(const platform::TargetRating& rating);

// `orvanta target rate PICTURE... [--overlay FILE.png]`: rates how well each picture will track
// (0 to 5) from the image tracker's own features, with the reasons in words; the overlay draws
// those features over the picture (with several pictures, FILE-<picture name>.png each).
// Non-zero, with a message naming the file, when a picture cannot be read or an overlay written.
int TargetRateCommand(const std::vector<std::filesystem::path>& pictures,
                      const std::filesystem::path& overlay);

}  // namespace app
