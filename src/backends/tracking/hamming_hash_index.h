#pragma once

#include <array>
#include <cstdint>
#include <opencv2/core.hpp>
#include <vector>

#include "backends/backend_only.h"

namespace platform {

// Approximate nearest neighbours among 256-bit binary descriptors (ORB's) by locality-sensitive
// hashing: several tables, each keyed by a few of the descriptors' bits, and a query is compared
// only with the descriptors that share its key in some table. Each table's buckets lie in one
// array, so a lookup touches little memory, and distances are counted inline. (FLANN's hashing
// index does the same through a hash map per table and a popcount call per word, which made it
// most of a recognition's time.)
class HammingHashIndex {
 public:
  static constexpr int kDescriptorBytes = 32;

  struct Neighbours {
    int best = -1, second = -1;  // rows of the index; -1 when there is none
    int bestDistance = 0, secondDistance = 0;
  };

  HammingHashIndex() = default;
  // `descriptors`: CV_8U, 32 bytes a row. The keys are drawn from the bits that split the
  // descriptors most evenly, with a fixed seed, so an index is the same on every run.
  HammingHashIndex(const cv::Mat& descriptors, int tables, int keyBits);

  bool empty() const { return rows_.empty(); }
  // The two nearest rows to one descriptor among those sharing a bucket with it.
  Neighbours Nearest(const std::uint8_t* descriptor) const;

 private:
  using Row = std::array<std::uint64_t, 4>;
  struct Table {
    std::vector<int> bits;
    std::vector<std::uint32_t> start;  // bucket k holds rows[start[k] .. start[k + 1])
    std::vector<std::uint32_t> rows;
  };
  static std::uint32_t Key(const Table& table, const Row& row);

  std::vector<Row> rows_;
  std::vector<Table> tables_;
};

}  // namespace platform
