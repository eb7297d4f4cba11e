/*
 * Checks how a media address is resolved against the content server's address. The server address
 * is static state, so the test sets it for each case and puts the old value back at the end.
 */
#include "media/content_address.h"

#include <gtest/gtest.h>

#include "content_store/records/scene_utilities.h"

namespace media_test {
namespace {

using Orvanta::SceneManagement::SceneUtilities;

TEST(ContentAddressTest, AnAddressWithoutSchemeIsAFileOfTheContentServer) {
  struct Case {
    const char* server;
    const char* address;
    const char* expected;
  };
  // A relative address is joined with exactly one slash and its space becomes %20. Addresses with
  // a scheme, absolute paths and empty ones come back unchanged, as does a relative one when no
  // server is set.
  const Case cases[] = {
      {"http://content.test", "Streams/clip.mp4", "http://content.test/Streams/clip.mp4"},
      {"http://content.test/", "Streams/a clip.mp4", "http://content.test/Streams/a%20clip.mp4"},
      {"http://content.test", "https://videos.test/clip.mp4", "https://videos.test/clip.mp4"},
      {"http://content.test", "file:///data/clip.mp4", "file:///data/clip.mp4"},
      {"http://content.test", "/data/Videos/clip.mp4", "/data/Videos/clip.mp4"},
      {"http://content.test", "", ""},
      {"", "Streams/clip.mp4", "Streams/clip.mp4"},
  };
  const std::string saved = SceneUtilities::serverPath;
  for (const Case& c : cases) {
    SceneUtilities::serverPath = c.server;
    EXPECT_EQ(media::ContentAddress(c.address), c.expected) << c.server << " + " << c.address;
  }
  SceneUtilities::serverPath = saved;
}

}  // namespace
}  // namespace media_test
