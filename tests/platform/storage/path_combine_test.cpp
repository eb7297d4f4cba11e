/*
 * Checks CombinePath against a table of path pairs that covers slashes at the seam, empty parts
 * and an absolute second part.
 */
#include "platform/storage/path_combine.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

struct CombineCase {
  const char* first;
  const char* second;
  const char* expected;
};

TEST(CombinePath, JoinsWithExactlyOneSlashAndLetsAnAbsoluteSecondPartWin) {
  // The last row expects ".." to survive the join, so a combined path can still climb out of its
  // first part.
  const CombineCase cases[] = {
      {"/data", "images/a.png", "/data/images/a.png"},
      {"/data/", "images/a.png", "/data/images/a.png"},
      {"/data", "/etc/passwd", "/etc/passwd"},
      {"/data", "", "/data"},
      {"", "images/a.png", "images/a.png"},
      {"", "", ""},
      {"relative", "b/", "relative/b/"},
      {"/data", "../x", "/data/../x"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CombinePath(c.first, c.second), c.expected)
        << "\"" << c.first << "\" + \"" << c.second << "\"";
}

}  // namespace
}  // namespace platform
