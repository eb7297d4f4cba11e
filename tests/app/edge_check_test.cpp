/*
 * Checks the cache and content type rules for served files at two levels. The first test feeds
 * made-up headers straight to CheckServedHeaders, so each rule is tried without a network. The
 * EdgeTest cases start nginx over the packed tree and let CheckEdge fetch real answers: once with
 * the generated configuration, which must give no complaint, and once with a hand-written one full
 * of planted faults. Both levels compare the returned lines by position, so the order in which
 * mistakes are reported is part of what is tested.
 */
#include "app/content_tools/edge_check.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "app/content_tools/content_checker.h"
#include "content_tree_fixture.h"
#include "platform/storage/file_system.h"
#include "support/nginx_server.h"

namespace app {
namespace {

using namespace testing_content;
using platform::WebHeaders;

// Joined, so that a failure shows every line.
std::string Lines(const std::vector<std::string>& lines) {
  return fmt::format("{}", fmt::join(lines, "\n"));
}

// One answer to judge. An empty `mistakes` means the headers must be accepted; otherwise entry i
// has to occur somewhere in line i of the result.
struct ServedCase {
  const char* path;
  WebHeaders headers;
  std::vector<std::string> mistakes;  // a part of each expected line, in order
};

TEST(ServedHeadersTest, EachMistakeIsNamedOnceAndSoundAnswersPass) {
  // The lower-case "content-type" is deliberate: this set is expected to pass, so the type must be
  // found whatever the case of the header's name.
  const WebHeaders bundleOk = {{"content-type", "application/octet-stream"},
                               {"Cache-Control", "no-cache"},
                               {"ETag", "\"1\""}};
  // Where an answer has several mistakes the order is type, lifetime, validator, encoding: the
  // bare Images/a.jpg gives the first three. A bundle sent with "no-store" is faulted for its type
  // alone, so that directive counts as sound. The last case, notes.txt, has no headers and still
  // expects nothing, as its path falls under no rule.
  const ServedCase cases[] = {
      {"Android/AssetBundles/content/a/b", bundleOk, {}},
      {"InitFile.json",
       {{"Content-Type", "application/json; charset=utf-8"},
        {"Cache-Control", "max-age=30, must-revalidate"},
        {"Last-Modified", "Fri, 01 Jan 2027 10:00:00 GMT"},
        {"Content-Encoding", "br"}},
       {}},
      // s-maxage governs the edge however short max-age is.
      {"Datasets/a.json",
       {{"Content-Type", "application/json"},
        {"Cache-Control", "max-age=10, s-maxage=86400"},
        {"ETag", "\"1\""}},
       {"lets caches keep it 86400 s"}},
      {"Android/AssetBundles/AssetBundles",
       {{"Content-Type", "application/octet-stream"},
        {"Cache-Control", "public, max-age=31536000, immutable"},
        {"ETag", "\"1\""}},
       {"keep it for good without asking; should be \"no-cache\", as a new version replaces it"}},
      {"Android/AssetBundles/content/a/b",
       {{"Content-Type", "binary/octet-stream"}, {"Cache-Control", "no-store"}, {"ETag", "\"1\""}},
       {"Content-Type \"binary/octet-stream\"; should be \"application/octet-stream\""}},
      {"Android/AssetBundles/content/a/b",
       {{"Content-Type", "application/octet-stream"},
        {"Cache-Control", "max-age=0"},
        {"Content-Encoding", "gzip"}},
       {"no ETag or Last-Modified", "Content-Encoding \"gzip\"; must be sent as it is"}},
      {"Images/a.jpg", {}, {"no Content-Type", "no cache lifetime", "no ETag"}},
      // A directive that is no number sets no lifetime.
      {"Images/a.jpg",
       {{"Content-Type", "image/jpeg"}, {"Cache-Control", "max-age=soon"}, {"ETag", "\"1\""}},
       {"no cache lifetime"}},
      {"notes.txt", {}, {}},
  };
  for (const ServedCase& c : cases) {
    const auto mistakes = CheckServedHeaders(c.path, c.headers);
    // Has to stop the test on a mismatch, since the loop below uses one index for both lists and
    // would run past the end of the shorter one.
    ASSERT_EQ(mistakes.size(), c.mistakes.size()) << c.path << ":\n" << Lines(mistakes);
    for (std::size_t i = 0; i < mistakes.size(); ++i) {
      // The path comes first in each line, so that a report over many files can be read line by
      // line.
      EXPECT_TRUE(mistakes[i].starts_with(std::string(c.path) + ": ")) << mistakes[i];
      EXPECT_NE(mistakes[i].find(c.mistakes[i]), std::string::npos) << mistakes[i];
    }
  }
}

using EdgeTest = PackedSample;

// nginx as a hosting user would run it: the packed tree under `root`.
std::string ServerBlock(const std::filesystem::path& root, std::string_view body) {
  // Doubled braces come out of fmt as single ones. @PORT@ is no fmt field and stays in the text
  // for NginxServer, which gets the block before the tests ask it for its url().
  return fmt::format("server {{\n  listen 127.0.0.1:@PORT@;\n  root {};\n{}\n}}\n", root.string(),
                     body);
}

TEST_F(EdgeTest, TheGeneratedNginxConfigServesTheTreeAsThePolicySays) {
  testing_support::NginxServer nginx(GeneratedServerBlock("listen 127.0.0.1:@PORT@;"));
  // A configuration nginx refuses shows up here with its message, before anything is requested
  // from the url.
  ASSERT_EQ(nginx.error(), "");

  HttpContentSource source(nginx.url());
  EXPECT_EQ(Lines(CheckContent(source, validator)), "");
  // Guards the next check: with an empty list of paths CheckEdge would have nothing to complain
  // about and the test would pass without looking at a file. The paths are read after CheckContent
  // has gone through the source.
  EXPECT_GT(source.foundPaths().size(), 20u);
  EXPECT_EQ(Lines(CheckEdge(nginx.url(), source.foundPaths())), "");
  // What only describes the hosting is not served.
  EXPECT_EQ(Lines(CheckEdge(nginx.url(), {"hosting/headers.json"})),
            "hosting/headers.json: answered 404");
}

TEST_F(EdgeTest, EachMistakeOfAMisconfiguredEdgeIsNamed) {
  // Each location but the last has one fault. Empty `types` with an empty default_type leaves
  // InitFile.json without a Content-Type. Poster.json needs two settings to lose its validators:
  // `etag off` drops the ETag, and SSI processing makes nginx drop Last-Modified. The gzip fault
  // shows only to a client that accepts gzip, as nginx compresses for no other.
  testing_support::NginxServer nginx(ServerBlock(tree(), R"(
  etag on;
  location = /InitFile.json {
    types { } default_type "";
    add_header Cache-Control "max-age=60, must-revalidate";
  }
  location = /Datasets/Magazine.json {
    types { application/json json; }
    add_header Cache-Control "public, max-age=3600";
  }
  location = /Datasets/Poster.json {
    types { application/json json; }
    etag off; ssi on; ssi_types application/json;
    add_header Cache-Control "max-age=60";
  }
  location = /Android/AssetBundles/AssetBundles {
    types { } default_type application/octet-stream;
    add_header Cache-Control "public, max-age=31536000, immutable";
  }
  location = /Android/AssetBundles/content/magazine/cover {
    types { } default_type application/octet-stream;
    gzip on; gzip_types application/octet-stream; gzip_min_length 1;
    add_header Cache-Control "no-cache";
  }
  location = /Android/AssetBundles/content/magazine/back {
    types { } default_type text/plain;
    add_header Cache-Control "no-cache";
  }
  location = /Images/News/welcome.jpg { types { image/jpeg jpg; } }
  location = /LanguageData/german.json {
    types { application/json json; }
    add_header Cache-Control "max-age=60, must-revalidate";
  }
)"));
  ASSERT_EQ(nginx.error(), "");
  // Eight paths are asked for and seven lines expected: german.json is set up soundly and must not
  // be named. `planted` follows the order of this list.
  const auto mistakes =
      CheckEdge(nginx.url(),
                {"Android/AssetBundles/AssetBundles", "Android/AssetBundles/content/magazine/back",
                 "Android/AssetBundles/content/magazine/cover", "Datasets/Magazine.json",
                 "Datasets/Poster.json", "Images/News/welcome.jpg", "InitFile.json",
                 "LanguageData/german.json"});
  const std::vector<std::string> planted = {
      "Android/AssetBundles/AssetBundles: Cache-Control \"public, max-age=31536000, immutable\" "
      "lets caches keep it for good",
      "Android/AssetBundles/content/magazine/back: Content-Type \"text/plain\"",
      "Android/AssetBundles/content/magazine/cover: sent with Content-Encoding \"gzip\"",
      "Datasets/Magazine.json: Cache-Control \"public, max-age=3600\" lets caches keep it 3600 s",
      "Datasets/Poster.json: no ETag or Last-Modified",
      "Images/News/welcome.jpg: no cache lifetime",
      "InitFile.json: no Content-Type",
  };
  ASSERT_EQ(mistakes.size(), planted.size()) << Lines(mistakes);
  for (std::size_t i = 0; i < planted.size(); ++i)
    EXPECT_TRUE(mistakes[i].starts_with(planted[i])) << mistakes[i] << "\nshould start\n"
                                                     << planted[i];
}

}  // namespace
}  // namespace app
