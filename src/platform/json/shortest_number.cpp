/*
 * Round-trips the float through text: to_chars out, strtod back in.
 */
#include "platform/json/shortest_number.h"

#include <charconv>
#include <cstdlib>
#include <system_error>

namespace platform {

double ShortestNumber(float value) {
  char text[32];
  // to_chars writes no terminator, so one byte is kept free for it.
  auto [end, error] = std::to_chars(text, text + sizeof text - 1, value);
  if (error != std::errc()) return value;
  *end = '\0';
  return std::strtod(text, nullptr);
}

}  // namespace platform
