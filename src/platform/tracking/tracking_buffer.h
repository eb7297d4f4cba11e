#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform {

// Bytes handed to the tracking library (a picture file, a target description, a model file).
// Held by shared pointers: dropping the last one releases it.
class TrackingBuffer {
 public:
  static std::shared_ptr<TrackingBuffer> Create(std::size_t length) {
    return std::shared_ptr<TrackingBuffer>(new TrackingBuffer(length));
  }
  // A buffer of the same length holding a copy of `bytes`.
  static std::shared_ptr<TrackingBuffer> CopyOf(std::span<const std::uint8_t> bytes) {
    auto buffer = Create(bytes.size());
    buffer->CopyFrom(bytes, 0);
    return buffer;
  }

  std::size_t size() const { return bytes_.size(); }
  std::span<std::uint8_t> data() { return bytes_; }
  std::span<const std::uint8_t> data() const { return bytes_; }
  // Copies as much of `bytes` as fits from `offset` on; returns how many bytes were copied.
  std::size_t CopyFrom(std::span<const std::uint8_t> bytes, std::size_t offset) {
    if (offset >= bytes_.size()) return 0;
    const std::size_t count = std::min(bytes.size(), bytes_.size() - offset);
    std::copy_n(bytes.begin(), count, bytes_.begin() + static_cast<std::ptrdiff_t>(offset));
    return count;
  }

 private:
  explicit TrackingBuffer(std::size_t length) : bytes_(length) {}
  std::vector<std::uint8_t> bytes_;
};

// Named buffers, for targets made of several files (an object's model, material and texture).
using TrackingBufferDictionary = std::map<std::string, std::shared_ptr<const TrackingBuffer>>;

}  // namespace platform
