/*
 * Checks the rules by which published content is served, and the server files generated from them.
 * HostingRuleFor maps a path to a rule with a kind, a content type and a cache header, or to null
 * when no rule covers it; the first test pins that lookup with chosen paths. The fixture tests
 * then walk the packed sample tree, where published files need a rule and the generated header
 * list and nginx configuration have to agree with HostingPolicy().
 */
#include "app/content_tools/hosting_policy.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/content_tools/hosting_files.h"
#include "content_tree_fixture.h"

namespace app {
namespace {

using namespace testing_content;

// One expected lookup. The path is relative to the content root and has no leading slash, unlike
// the nginx locations checked further down.
struct PolicyCase {
  const char* path;
  const char* kind;
  const char* contentType;
  const char* cacheControl;
};

TEST(HostingPolicyTest, EachKindOfFileGetsItsTypeAndCaching) {
  // The ending counts as well as the folder: german.json is served as JSON, while
  // german.json.version beside it is plain text of the same kind.
  const PolicyCase cases[] = {
      // Bundles and their manifest keep their path across versions: always revalidated.
      {"Android/AssetBundles/AssetBundles", "bundle", "application/octet-stream", "no-cache"},
      {"Android/AssetBundles/content/magazine/cover", "bundle", "application/octet-stream",
       "no-cache"},
      {"InitFile.json", "document", "application/json", "max-age=60, must-revalidate"},
      {"Datasets/Magazine.json", "document", "application/json", "max-age=60, must-revalidate"},
      {"LanguageData/german.json", "language file", "application/json",
       "max-age=60, must-revalidate"},
      {"LanguageData/german.json.version", "language file", "text/plain",
       "max-age=60, must-revalidate"},
      {"Images/Targets/Poster/left.jpg", "picture", "image/jpeg", "max-age=86400"},
      {"Images/a.png", "picture", "image/png", "max-age=86400"},
      {"Streams/back.mp4", "stream", "video/mp4", "max-age=86400"},
      {"Streams/poster-theme.wav", "stream", "audio/wav", "max-age=86400"},
  };
  for (const PolicyCase& c : cases) {
    const HostingRule* rule = HostingRuleFor(c.path);
    // Fatal, because the lines below dereference the rule; a mere mismatch lets the remaining
    // cases run.
    ASSERT_NE(rule, nullptr) << c.path;
    EXPECT_EQ(rule->kind, c.kind) << c.path;
    EXPECT_EQ(rule->contentType, c.contentType) << c.path;
    EXPECT_EQ(rule->cacheControl, c.cacheControl) << c.path;
  }
  EXPECT_EQ(HostingRuleFor("notes.txt"), nullptr);
  // A known folder is not enough: back.mp4 in Streams has a rule, an .avi there has none.
  EXPECT_EQ(HostingRuleFor("Streams/clip.avi"), nullptr);
}

using PackedHostingTest = PackedSample;

TEST_F(PackedHostingTest, EveryPublishedFileOfThePackedTreeHasARule) {
  for (const auto& [path, bytes] : TreeFiles(tree())) {
    // The added slash limits the exemption to the folder's contents, so a file whose name merely
    // begins like the folder's is still checked.
    if (path == ".packed-files" || path.starts_with(std::string(kHostingFolder) + "/")) continue;
    EXPECT_NE(HostingRuleFor(path), nullptr) << path << " would be served without a policy";
  }
}

TEST_F(PackedHostingTest, TheHostingFilesSpellOutThePolicy) {
  const auto files = TreeFiles(tree());
  const auto& headers = files.at("hosting/headers.json");
  const auto rules = nlohmann::json::parse(headers.begin(), headers.end()).at("rules");
  // Equal sizes keep the index below valid in both lists. Comparing entry by entry makes the order
  // of the rules part of the check.
  ASSERT_EQ(rules.size(), HostingPolicy().size());
  for (std::size_t i = 0; i < rules.size(); ++i) {
    EXPECT_EQ(rules[i].at("pattern"), HostingPolicy()[i].pattern);
    EXPECT_EQ(rules[i].at("cacheControl"), HostingPolicy()[i].cacheControl);
    EXPECT_EQ(rules[i].at("contentType"), HostingPolicy()[i].contentType);
  }
  const auto& conf = files.at("hosting/nginx.conf");
  const std::string text(conf.begin(), conf.end());
  for (const char* line : {"etag on;", "gzip_types application/json text/plain;",
                           "location ~ \"^/Android/AssetBundles/.*$\"",
                           "add_header Cache-Control \"no-cache\" always;",
                           "location ~ \"^/.*\\.json$\"", "location ^~ /hosting/"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
}

}  // namespace
}  // namespace app
