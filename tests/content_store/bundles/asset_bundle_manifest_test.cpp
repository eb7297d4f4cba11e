/*
 * Checks that a manifest survives being written to JSON and read back, and that text which does
 * not describe a valid manifest is refused.
 */
#include "content_store/bundles/asset_bundle_manifest.h"

#include <gtest/gtest.h>

namespace bundles {
namespace {

TEST(AssetBundleManifestTest, AnswersNamesAndHashesAfterARoundTrip) {
  const AssetBundleManifest written(
      {{"content/a/one", VersionHash(1, 2)}, {"content/b/two", VersionHash(3, 4)}});
  auto read = AssetBundleManifest::FromJson(written.ToJson());
  ASSERT_TRUE(read) << read.Error();
  EXPECT_EQ(read.Value().GetAllAssetBundles(),
            (std::vector<std::string>{"content/a/one", "content/b/two"}));
  EXPECT_EQ(read.Value().GetAssetBundleHash("content/b/two"), VersionHash(3, 4));
  EXPECT_TRUE(read.Value().Contains("content/a/one"));
  // Names match as a whole: the leading part of a known name is not contained.
  EXPECT_FALSE(read.Value().Contains("content/a"));
  // An unknown name gives an invalid hash, not an error.
  EXPECT_FALSE(read.Value().GetAssetBundleHash("content/c/none").isValid());
}

TEST(AssetBundleManifestTest, RefusesDocumentsThatAreNoManifest) {
  // In order: empty text, an array at the top, a hash that can't be parsed, a number as hash, an
  // empty name, and the same name twice.
  for (const char* text :
       {"", "[1, 2]", R"({"bundles": [{"name": "a", "hash": "xyz"}]})",
        R"({"bundles": [{"name": "a", "hash": 5}]})",
        R"({"bundles": [{"name": "", "hash": "00000000000000000000000000000001"}]})",
        R"({"bundles": [{"name": "a", "hash": "00000000000000000000000000000001"},
                                           {"name": "a", "hash": "00000000000000000000000000000002"}]})"}) {
    EXPECT_FALSE(AssetBundleManifest::FromJson(text)) << text;
  }
}

}  // namespace
}  // namespace bundles
