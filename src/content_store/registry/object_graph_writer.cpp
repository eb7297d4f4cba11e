/*
 * Encodes counts and the texts they precede.
 */
#include "content_store/registry/object_graph_writer.h"

namespace Orvanta::SceneManagement::object_graph {

void ByteWriter::Count(std::uint64_t count) {
  // Runs at least once, so 0 still takes one byte; 300 becomes AC 02.
  do {
    std::uint8_t part = count & 0x7F;
    count >>= 7;
    if (count != 0) part |= 0x80;
    bytes_.push_back(part);
  } while (count != 0);
}

void ByteWriter::Text(std::string_view text) {
  Count(text.size());
  bytes_.insert(bytes_.end(), text.begin(), text.end());
}

}  // namespace Orvanta::SceneManagement::object_graph
