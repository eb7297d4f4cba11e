/*
 * Parses Cache-Control headers and compares the flags and the lifetime found with a table of
 * expected values.
 */
#include "backends/web/cache_control.h"

#include <gtest/gtest.h>

#include <optional>

namespace platform {
namespace {

TEST(CacheControlTest, ReadsTheDirectivesAPrivateCacheFollows) {
  struct Case {
    const char* header;
    bool noStore, noCache, mustRevalidate;
    std::optional<long long> maxAge;
  };
  // Names match in any case, blanks around commas are skipped, a quoted number counts like a bare
  // one, and unknown directives change nothing. A number must be valid as a whole: "10x" is not
  // read as 10.
  const Case cases[] = {
      {"", false, false, false, std::nullopt},
      {"no-store", true, false, false, std::nullopt},
      {"No-Cache", false, true, false, std::nullopt},
      {" max-age=60 ,  must-revalidate", false, false, true, 60},
      {"public, max-age=\"3600\", immutable", false, false, false, 3600},
      // s-maxage is for shared caches; numbers that are none set no lifetime.
      {"s-maxage=600", false, false, false, std::nullopt},
      {"max-age=soon", false, false, false, std::nullopt},
      {"max-age=-5", false, false, false, std::nullopt},
      {"max-age=10x", false, false, false, std::nullopt},
      {"no-cache=\"Set-Cookie\",max-age=0", false, true, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header);
    const auto control = CacheControl::Parse(c.header);
    EXPECT_EQ(control.noStore, c.noStore);
    EXPECT_EQ(control.noCache, c.noCache);
    EXPECT_EQ(control.mustRevalidate, c.mustRevalidate);
    // Keeps a missing lifetime apart from one of zero, which the last case expects.
    EXPECT_EQ(control.maxAge ? std::optional(control.maxAge->count()) : std::nullopt, c.maxAge);
  }
}

}  // namespace
}  // namespace platform
