/*
 * Compares the addresses that SceneUtilities builds from a server root and a relative path with
 * their exact text. BuildDownloadUri joins the two directly, while BuildAssetBundlesUri puts
 * Android/AssetBundles between them. Both supply a scheme when the root has none and
 * percent-encode the path. Each table row is one call, and its root and path are added to a
 * failure message.
 */
#include <gtest/gtest.h>

#include <string>

#include "content_store/records/scene_utilities.h"

namespace Orvanta::SceneManagement {
namespace {

struct AddressCase {
  const char* root;
  const char* path;
  bool isLocal;
  const char* expected;
};

TEST(ServerAddressTest, DownloadAddressesJoinRootAndPathWithOneSlash) {
  const AddressCase cases[] = {
      {"http://content.test", "InitFile.json", false, "http://content.test/InitFile.json"},
      {"https://content.test", "InitFile.json", false, "https://content.test/InitFile.json"},
      {"content.test", "InitFile.json", false, "http://content.test/InitFile.json"},
      {"srv/content", "InitFile.json", true, "file:///srv/content/InitFile.json"},
      {"http://content.test/", "/Datasets/a.json", false, "http://content.test/Datasets/a.json"},
      {"http://content.test//", "//a.json", false,
       "http://content.test///a.json"},  // only one of each goes
      {"http://content.test", "", false, "http://content.test/"},
      {"https://content.test", "x", true, "https://content.test/x"},  // a scheme wins over isLocal
  };
  for (const AddressCase& c : cases) {
    SCOPED_TRACE(std::string(c.root) + " + " + c.path);
    EXPECT_EQ(SceneUtilities::BuildDownloadUri(c.root, c.path, c.isLocal), c.expected);
  }
}

TEST(ServerAddressTest, BundleAddressesLieInThePlatformBundleFolder) {
  // A root that already ends in Android, with or without a slash, does not get the folder twice.
  // The key is not treated that way: a bundle called AssetBundles keeps its name below the folder
  // of the same name.
  const AddressCase cases[] = {
      {"http://content.test", "content/magazine/cover", false,
       "http://content.test/Android/AssetBundles/content/magazine/cover"},
      {"http://content.test", "AssetBundles", false,
       "http://content.test/Android/AssetBundles/AssetBundles"},
      {"http://content.test/", "/content/a/b", false,
       "http://content.test/Android/AssetBundles/content/a/b"},
      {"http://content.test/Android", "k", false, "http://content.test/Android/AssetBundles/k"},
      {"http://content.test/Android/", "k", false, "http://content.test/Android/AssetBundles/k"},
      // The word goes, its slash stays: the same folder as the shorter root, with one more "/".
      {"http://content.test/AssetBundles", "k", false,
       "http://content.test//Android/AssetBundles/k"},
      {"content.test", "k", false, "http://content.test/Android/AssetBundles/k"},
      {"srv/content", "k", true, "file:///srv/content/Android/AssetBundles/k"},
  };
  for (const AddressCase& c : cases) {
    SCOPED_TRACE(std::string(c.root) + " + " + c.path);
    EXPECT_EQ(SceneUtilities::BuildAssetBundlesUri(c.root, c.path, c.isLocal), c.expected);
  }
}

TEST(ServerAddressTest, PathsArePercentEncodedSegmentBySegmentOnce) {
  // A slash separates segments and stays. A '%' followed by two hex digits is taken as already
  // encoded and kept, lower case included, so encoding twice changes nothing; in "half%2.png" only
  // one digit follows, so the '%' itself becomes %25. Text beyond ASCII is encoded byte by byte,
  // as the two bytes C3 A4 show.
  const AddressCase cases[] = {
      {"http://content.test", "Images/my cover#1.jpg", false,
       "http://content.test/Images/my%20cover%231.jpg"},
      {"http://content.test", "a?b/100%.png", false, "http://content.test/a%3Fb/100%25.png"},
      {"http://content.test", "already%20encoded%2f.png", false,
       "http://content.test/already%20encoded%2f.png"},
      {"http://content.test", "half%2.png", false, "http://content.test/half%252.png"},
      {"http://content.test", "Bild_\xC3\xA4.png", false, "http://content.test/Bild_%C3%A4.png"},
      {"http://content.test", "back\\slash", false, "http://content.test/back%5Cslash"},
      {"http://content.test", "keep-._~!$&'()*+,;=:@", false,
       "http://content.test/keep-._~!$&'()*+,;=:@"},
      {"http://my host", "a b", false, "http://my host/a%20b"},  // the root is the settings' own
  };
  for (const AddressCase& c : cases) {
    SCOPED_TRACE(std::string(c.root) + " + " + c.path);
    EXPECT_EQ(SceneUtilities::BuildDownloadUri(c.root, c.path, c.isLocal), c.expected);
  }
  // The third argument is left out here, and the address comes out as for a server that is not
  // local.
  EXPECT_EQ(SceneUtilities::BuildAssetBundlesUri("http://content.test", "content/a b/c#d"),
            "http://content.test/Android/AssetBundles/content/a%20b/c%23d");
}

}  // namespace
}  // namespace Orvanta::SceneManagement
