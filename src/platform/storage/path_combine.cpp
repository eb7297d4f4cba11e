/*
 * Works on the path text alone, without looking at the file system.
 */
#include "platform/storage/path_combine.h"

#include <algorithm>

namespace platform {

std::string CombinePath(std::string_view first, std::string_view second) {
  if (second.empty()) return std::string(first);
  if (first.empty() || second.front() == '/') return std::string(second);
  std::string combined(first);
  // Neither part is empty here, so back() is valid; "a" and "a/" joined with "b" both give "a/b".
  if (combined.back() != '/') combined += '/';
  combined += second;
  return combined;
}

std::string ForwardSlashes(std::string path) {
  std::ranges::replace(path, '\\', '/');
  return path;
}

}  // namespace platform
