/*
 * Finds near neighbours of a 256-bit descriptor by comparing it with just the rows that agree with
 * it on a few chosen bits. The constructor copies the descriptors, picks the bits and sorts the
 * rows into buckets; Nearest computes a key per table and scans one bucket in each. Both go
 * through Key, because a row can be found only if building and querying read the bits in the same
 * order. Lookups change nothing in the index.
 */
#include "backends/tracking/hamming_hash_index.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <random>

namespace platform {
namespace {

// Counted without the popcount instruction, which the portable build may not assume.
int BitCount(std::uint64_t x) {
  // Sums neighbouring fields in parallel, first in pairs of bits, then in fours, then in bytes.
  // The multiplication gathers the eight byte counts in the top byte, where their sum of at most
  // 64 fits.
  x = x - ((x >> 1) & 0x5555555555555555ULL);
  x = (x & 0x3333333333333333ULL) + ((x >> 2) & 0x3333333333333333ULL);
  x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
  return static_cast<int>((x * 0x0101010101010101ULL) >> 56);
}

template <class Row>
int Distance(const Row& a, const Row& b) {
  return BitCount(a[0] ^ b[0]) + BitCount(a[1] ^ b[1]) + BitCount(a[2] ^ b[2]) +
         BitCount(a[3] ^ b[3]);
}

}  // namespace

HammingHashIndex::HammingHashIndex(const cv::Mat& descriptors, int tables, int keyBits) {
  // Each table has 2^keyBits buckets, so 24 bits already cost 64 MB of bucket starts per table.
  CV_Assert(descriptors.type() == CV_8U && descriptors.cols == kDescriptorBytes && keyBits > 0 &&
            keyBits <= 24 && tables > 0);
  rows_.resize(descriptors.rows);
  for (int r = 0; r < descriptors.rows; ++r)
    std::memcpy(rows_[r].data(), descriptors.ptr(r), kDescriptorBytes);
  if (rows_.empty()) return;

  // Bits that are set in about half of the descriptors spread them over the buckets; a bit that
  // is nearly always the same would put most of them in one. A couple of thousand descriptors
  // tell them well enough.
  std::array<int, 256> ones{};
  // For 10000 rows the step is 4, which samples 2500 of them.
  const std::size_t step = std::max<std::size_t>(1, rows_.size() / 2048);
  int sampled = 0;
  for (std::size_t r = 0; r < rows_.size(); r += step, ++sampled)
    for (int bit = 0; bit < 256; ++bit) ones[bit] += (rows_[r][bit >> 6] >> (bit & 63)) & 1;
  std::vector<int> order(256);
  std::iota(order.begin(), order.end(), 0);
  const double half = sampled / 2.0;
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return std::abs(ones[a] - half) < std::abs(ones[b] - half);
  });
  // Keeps the 160 most balanced bits, so that the tables draw varied keys without the most
  // lopsided bits.
  order.resize(std::min(256, std::max(keyBits, 160)));

  std::mt19937 random(20261224);
  const std::size_t buckets = std::size_t{1} << keyBits;
  tables_.resize(tables);
  for (Table& table : tables_) {
    // Taking the front of a shuffled list gives a table distinct bits.
    std::shuffle(order.begin(), order.end(), random);
    table.bits.assign(order.begin(), order.begin() + keyBits);
    std::vector<std::uint32_t> keys(rows_.size());
    table.start.assign(buckets + 1, 0);
    // Counts each row one slot past its key, so that the running sum turns counts into bucket
    // starts. Keys 2, 0, 2 give starts 0, 1, 1, 3: bucket 1 is empty and bucket 2 holds places 1
    // and 2.
    for (std::size_t r = 0; r < rows_.size(); ++r)
      ++table.start[(keys[r] = Key(table, rows_[r])) + 1];
    std::partial_sum(table.start.begin(), table.start.end(), table.start.begin());
    table.rows.resize(rows_.size());
    // A moving copy of the starts marks the next free place in each bucket; the starts themselves
    // must stay intact for lookups.
    std::vector<std::uint32_t> fill(table.start.begin(), table.start.end() - 1);
    for (std::size_t r = 0; r < rows_.size(); ++r)
      table.rows[fill[keys[r]]++] = static_cast<std::uint32_t>(r);
  }
}

std::uint32_t HammingHashIndex::Key(const Table& table, const Row& row) {
  std::uint32_t key = 0;
  // The upper part of the bit number picks the word, the lower six bits the place in it: bit 70 is
  // bit 6 of word 1.
  for (int bit : table.bits) key = (key << 1) | ((row[bit >> 6] >> (bit & 63)) & 1);
  return key;
}

HammingHashIndex::Neighbours HammingHashIndex::Nearest(const std::uint8_t* descriptor) const {
  Row query;
  std::memcpy(query.data(), descriptor, kDescriptorBytes);
  Neighbours out;
  // One more than the largest possible distance, so the first row met is accepted. It remains,
  // beside a row of -1, when no neighbour turns up.
  out.bestDistance = out.secondDistance = 257;
  for (const Table& table : tables_) {
    const std::uint32_t key = Key(table, query);
    for (std::uint32_t i = table.start[key]; i < table.start[key + 1]; ++i) {
      const int row = static_cast<int>(table.rows[i]);
      // A row shares buckets with the query in several tables; count it once.
      if (row == out.best || row == out.second) continue;
      const int d = Distance(query, rows_[row]);
      // The comparisons are strict, so a row already pushed out of the pair cannot re-enter when
      // another table offers it again.
      if (d < out.bestDistance) {
        out.second = out.best;
        out.secondDistance = out.bestDistance;
        out.best = row;
        out.bestDistance = d;
      } else if (d < out.secondDistance) {
        out.second = row;
        out.secondDistance = d;
      }
    }
  }
  return out;
}

}  // namespace platform
