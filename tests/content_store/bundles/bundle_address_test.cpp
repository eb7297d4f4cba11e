/*
 * Checks how a download address is turned into the name a bundle is cached under, with one table
 * of addresses and expected names.
 */
#include "content_store/bundles/bundle_address.h"

#include <gtest/gtest.h>

namespace bundles {
namespace {

TEST(BundleAddressTest, TheCacheNameIsTheBundleKeyWhateverTheServer) {
  struct Case {
    const char* address;
    const char* name;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"http://127.0.0.1:8080/Android/AssetBundles/content/magazine/cover",
            "content/magazine/cover"},
           {"https://cdn.example/v2/root/Android/AssetBundles/content/magazine/cover",
            "content/magazine/cover"},
           {"http://h/Android/AssetBundles/AssetBundles", "AssetBundles"},
           // A root that itself holds the bundle folder's words: the last occurrence counts.
           {"http://h/Android/AssetBundles/Android/AssetBundles/content/a/b", "content/a/b"},
           {"http://h/Android/AssetBundles/content/a/b?token=1#x", "content/a/b"},
           {"file:///srv/content/Android/AssetBundles/content/a/b", "content/a/b"},
           {"http://h/elsewhere/bundle", "elsewhere/bundle"},
       }) {
    EXPECT_EQ(BundleNameFromAddress(c.address), c.name) << c.address;
  }
}

}  // namespace
}  // namespace bundles
