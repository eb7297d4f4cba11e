/*
 * Checks CheckContent, which fetches a content tree over HTTP and returns its faults as lines of
 * text, with warnings and picture ratings in optional lists. The packed sample has to pass first;
 * after that, copies of it are broken in one way at a time, and the line describing that damage
 * has to be among the results. Helpers rewrite JSON documents, the manifest bundle or single
 * bundle objects, and re-encode the bundles so that the damage sits where the case wants it. Other
 * tests use an unreachable server, responses without end and file names that need encoding.
 */
#include "app/content_tools/content_checker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "app/content_tools/content_server.h"
#include "content_store/bundles/asset_bundle_manifest.h"
#include "content_store/bundles/bundle_format.h"
#include "content_tree_fixture.h"
#include "support/test_web_server.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using namespace testing_content;

class CheckTest : public PackedSample {
 protected:
  // Port 0 lets the system choose a free port, which server.url() then reports. The server lives
  // only as long as this call, so the whole check has to finish before the return.
  std::vector<std::string> CheckServed(const fs::path& root) {
    ContentServer server(root, 0);
    EXPECT_EQ(server.error(), "");
    HttpContentSource source(server.url());
    return CheckContent(source, validator);
  }
};

// The other tests lean on this one: as the untouched tree gives no problems, whatever a broken
// copy reports comes from the change made to it.
TEST_F(CheckTest, ThePackedSamplePasses) {
  const auto problems = CheckServed(tree());
  for (const auto& problem : problems) ADD_FAILURE() << problem;
}

TEST_F(CheckTest, EveryTargetPictureIsRatedForHowWellItWillTrack) {
  ContentServer server(tree(), 0);
  HttpContentSource source(server.url());
  std::vector<std::string> ratings;
  // The third argument is the list for warnings; null means they are not collected here.
  const auto problems = CheckContent(source, validator, nullptr, &ratings);
  EXPECT_TRUE(problems.empty());
  // Magazine's three targets, Poster's one of three pictures and Effects' three targets (the
  // window page with its flat area too); module pictures are no targets.
  ASSERT_EQ(ratings.size(), 9u);
  // Ratings come per picture, not per target: 3 for Magazine, 3 for Poster's single target and 3
  // for Effects make 9.
  for (const std::string& rating : ratings) {
    EXPECT_NE(rating.find("target \""), std::string::npos) << rating;
    EXPECT_NE(rating.find("tracks 5/5 ("), std::string::npos) << rating;
  }
}

// Without the start-up document the checker knows of no datasets, so exactly one line is expected
// and no follow-up for files it could not learn about.
TEST_F(CheckTest, AnUnreachableServerIsOneProblem) {
  HttpContentSource source("http://127.0.0.1:1");
  const auto problems = CheckContent(source, validator);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("InitFile.json"), std::string::npos) << problems[0];
}

TEST_F(CheckTest, BodiesWithoutEndAreProblemsOfTheirFiles) {
  struct Case {
    const char* path;
    std::string problem;
  };
  // The limits depend on the type of file: 8388608 bytes is 8 MiB for documents, 33554432 bytes is
  // 32 MiB for pictures.
  const std::vector<Case> cases = {
      {"/InitFile.json",
       "document \"InitFile.json\" cannot be fetched (The body is larger than the 8388608 "
       "bytes allowed for a document)"},
      {"/Images/Targets/Magazine/cover.jpg",
       "picture \"Images/Targets/Magazine/cover.jpg\" cannot be fetched (The body is larger "
       "than the 33554432 bytes allowed for a picture)"},
  };
  testing_support::TestWebServer server(tree());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // The fault is tied to one path and cleared at the end of the pass, so that the picture case
    // can still fetch a sound InitFile.json and get as far as the picture.
    server.SetFault(c.path, testing_support::Fault::Endless());
    HttpContentSource source(server.url());
    const auto problems = CheckContent(source, validator);
    // Searches for the expected line instead of comparing the whole list, since one unreadable
    // file may bring further problems with it.
    EXPECT_TRUE(std::ranges::any_of(problems, [&](const std::string& p) {
      return p.find(c.problem) != std::string::npos;
    })) << testing::PrintToString(problems);
    server.ClearFault(c.path);
  }
}

// Replaces a file's whole text. gtest's ASSERT needs a function returning void and leaves only
// that function, so a failure is recorded but the caller continues; the same holds for the helpers
// below.
void Write(const fs::path& file, std::string_view text) {
  ASSERT_TRUE(platform::WriteTextFile(file, text));
}

// The manifest bundle of the tree, rewritten by `change`.
void ChangeManifest(
    const fs::path& tree,
    const std::function<void(std::vector<bundles::AssetBundleManifest::Entry>&)>& change) {
  const fs::path file = tree / "Android/AssetBundles/AssetBundles";
  auto contents = bundles::DecodeBundle(
      std::make_shared<const std::vector<std::uint8_t>>(platform::ReadFileBytes(file).Value()));
  ASSERT_TRUE(contents);
  // The JSON is taken from the bundle's first object, so the manifest has to come first in it.
  const auto data = contents.Value().DataOf(contents.Value().objects().front());
  // `auto` makes a copy of the entries, which is needed because the parsed manifest is a temporary
  // that ends with this statement.
  auto entries = bundles::AssetBundleManifest::FromJson(
                     {reinterpret_cast<const char*>(data.data()), data.size()})
                     .Value()
                     .entries();
  change(entries);
  const std::string json = bundles::AssetBundleManifest(entries).ToJson();
  // Encoding anew gives a well-formed bundle, so the checker gets to the altered entries instead
  // of stopping at a damaged manifest.
  auto bundle = bundles::EncodeBundle(std::vector<bundles::BundleEntry>{
      {"AssetBundleManifest", bundles::BundleObjectKind::Manifest, {json.begin(), json.end()}}});
  ASSERT_TRUE(platform::WriteFileBytes(file, bundle.Value()));
}

// The bundle `key` of the tree with its object `name` replaced by `data`.
void ChangeBundleObject(const fs::path& tree, const std::string& key, const std::string& name,
                        const std::function<void(std::vector<std::uint8_t>&)>& change) {
  // Only this bundle file is written; its manifest entry stays as it was. If no object is called
  // `name`, the bundle is encoded again with the same contents.
  const fs::path file = tree / "Android/AssetBundles" / key;
  auto contents = bundles::DecodeBundle(
      std::make_shared<const std::vector<std::uint8_t>>(platform::ReadFileBytes(file).Value()));
  ASSERT_TRUE(contents);
  std::vector<bundles::BundleEntry> entries;
  for (const auto& object : contents.Value().objects()) {
    const auto data = contents.Value().DataOf(object);
    entries.push_back({object.name, object.kind, {data.begin(), data.end()}});
    // The decoded bytes are const, so `change` works on the copy just added. Names, kinds and
    // order of the objects are kept.
    if (object.name == name) change(entries.back().data);
  }
  ASSERT_TRUE(platform::WriteFileBytes(file, bundles::EncodeBundle(entries).Value()));
}

// Replaces the first occurrence only; the two texts may differ in length. The assertion catches a
// sample that no longer holds `from`, where the case would otherwise break nothing.
void ReplaceText(std::vector<std::uint8_t>& data, std::string_view from, std::string_view to) {
  std::string text(data.begin(), data.end());
  const auto at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
  data.assign(text.begin(), text.end());
}

TEST_F(CheckTest, EachBrokenTreeIsReported) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> breakIt;
    std::string expected;  // a fragment of the problem line
  };
  // Where the rest of a message comes from a parser or decoder, the fragment stops at the file
  // name or the colon, so the case does not depend on that wording.
  const std::vector<Case> cases = {
      {"missing picture",
       [](const fs::path& t) { fs::remove(t / "Images/Targets/Poster/middle.jpg"); },
       "Datasets/Poster.json: target \"Triptych\": picture \"Images/Targets/Poster/middle.jpg\" is "
       "missing"},
      {"missing module picture",
       [](const fs::path& t) { fs::remove(t / "Images/Modules/poster.jpg"); },
       "Datasets/Poster.json: module picture \"Images/Modules/poster.jpg\" is missing"},
      {"missing news picture", [](const fs::path& t) { fs::remove(t / "Images/News/welcome.jpg"); },
       "News/news.json: news picture \"Images/News/welcome.jpg\" is missing"},
      {"picture that is no picture",
       [](const fs::path& t) { Write(t / "Images/Targets/Magazine/cover.jpg", "<html>"); },
       "\"Images/Targets/Magazine/cover.jpg\" is no PNG or JPEG picture"},
      {"damaged target description",
       [](const fs::path& t) {
         // The dataset has to name the .target file first, or the checker would never fetch it.
         // The file then starts with ORVTDESC but holds no usable description after it.
         auto document = platform::ReadFileBytes(t / "Datasets/Magazine.json").Value();
         ReplaceText(document, "Targets/Magazine/cover.jpg", "Targets/Magazine/cover.target");
         ASSERT_TRUE(platform::WriteFileBytes(t / "Datasets/Magazine.json", document));
         Write(t / "Images/Targets/Magazine/cover.target", "ORVTDESC and then nothing");
       },
       "target description \"Images/Targets/Magazine/cover.target\": "},
      {"missing bundle",
       [](const fs::path& t) { fs::remove(t / "Android/AssetBundles/content/magazine/recipe"); },
       "bundle \"Android/AssetBundles/content/magazine/recipe\" is missing"},
      {"bundle not in the manifest",
       [](const fs::path& t) {
         // The bundle file itself stays on the server; only its entry goes, which sets this case
         // apart from the missing bundle above.
         ChangeManifest(t, [](auto& entries) {
           std::erase_if(entries,
                         [](const auto& e) { return e.name == "content/poster/triptych"; });
         });
       },
       "Datasets/Poster.json: target \"Triptych\": bundle \"content/poster/triptych\" is not in "
       "the manifest"},
      {"stale manifest hash",
       [](const fs::path& t) {
         // The bundle is intact and only the recorded hash is wrong. The expected line names
         // content/magazine/cover, so that has to be the first entry.
         ChangeManifest(t, [](auto& entries) { entries[0].hash = bundles::VersionHash(1, 1); });
       },
       "Android/AssetBundles/content/magazine/cover: the bundle does not match its version hash"},
      {"damaged bundle",
       [](const fs::path& t) {
         auto bytes =
             platform::ReadFileBytes(t / "Android/AssetBundles/content/poster/triptych").Value();
         // Half of the file is kept, so its beginning is still genuine and the cut has to be
         // noticed from the missing rest.
         bytes.resize(bytes.size() / 2);
         ASSERT_TRUE(
             platform::WriteFileBytes(t / "Android/AssetBundles/content/poster/triptych", bytes));
       },
       "Android/AssetBundles/content/poster/triptych: damaged or truncated bundle"},
      {"missing manifest",
       [](const fs::path& t) { fs::remove(t / "Android/AssetBundles/AssetBundles"); },
       "manifest bundle \"Android/AssetBundles/AssetBundles\" is missing"},
      {"picture path escaping the folder",
       [](const fs::path& t) {
         // The rest of the document is valid, so the path is the only thing to object to. It
         // climbs two folders up from the root.
         Write(
             t / "Datasets/Magazine.json",
             R"({"datasetName": "Magazine", "title": "Magazine", "imagePath": "Images/Modules/magazine.jpg",
                   "dataset": {"targets": [{"name": "Cover", "images": [{"path": "../../etc/passwd"}]},
                                           {"name": "Recipe", "images": [{"path": "Images/Targets/Magazine/recipe.jpg"}]}]}})");
       },
       "picture \"../../etc/passwd\" leads out of the server tree and the device folder"},
      {"news path escaping the folder",
       [](const fs::path& t) {
         // Here the leading slash is the fault: paths in the documents are relative to the server
         // root.
         Write(t / "InitFile.json", R"({"minVersion": "1.0", "pathToNewsFile": "/News/news.json",
                                        "pathsToLoadedDatasets": ["Magazine", "Poster"], "pathsToAllDatasets": ["Magazine", "Poster"]})");
       },
       "pathToNewsFile \"/News/news.json\" leads out"},
      {"module title naming a folder",
       [](const fs::path& t) {
         // The picture path is valid; the title is what fails, because it goes into the name of
         // the picture's file on the device and "../" would lead to another folder.
         Write(
             t / "Datasets/Poster.json",
             R"({"datasetName": "Poster", "title": "../Poster", "imagePath": "Images/Modules/poster.jpg",
                   "dataset": {"targets": [{"name": "Triptych", "images": [{"path": "Images/Targets/Poster/left.jpg"}]}]}})");
       },
       "title \"../Poster\" cannot name the module picture on the device"},
      {"malformed JSON",
       [](const fs::path& t) {
         Write(t / "Datasets/Poster.json", "{\"datasetName\": \"Poster\", ");
       },
       "Datasets/Poster.json: "},
      {"malformed start-up document",
       [](const fs::path& t) { Write(t / "InitFile.json", "[1, 2"); }, "InitFile.json: "},
      {"field of the wrong type",
       [](const fs::path& t) { Write(t / "News/news.json", R"({"version": "two"})"); },
       "News/news.json: version should be"},
      {"loaded dataset not listed",
       [](const fs::path& t) {
         // "Extra" is in the loaded list but not in the full one. "Magazine" is in both and so
         // gives no such line.
         Write(t / "InitFile.json",
               R"({"minVersion": "1.0", "pathsToLoadedDatasets": ["Magazine", "Extra"],
                                        "pathsToAllDatasets": ["Magazine", "Poster"]})");
       },
       "loaded dataset \"Extra\" is not among pathsToAllDatasets"},
      {"language file without version",
       [](const fs::path& t) { fs::remove(t / "LanguageData/german.json.version"); },
       "LanguageData/german.json.version: the version file is missing"},
      {"malformed language file",
       [](const fs::path& t) { Write(t / "LanguageData/english.json", "{\"items\": 3}"); },
       "LanguageData/english.json: items should be"},
      {"template naming a bundle object that is not there",
       [](const fs::path& t) {
         // The bundle has no mesh 9. The expected line gives the whole way to the fault: bundle,
         // template object, the child Content/VideoPlane and the component's field.
         ChangeBundleObject(t, "content/magazine/cover", "Content",
                            [](auto& data) { ReplaceText(data, "cube#mesh/0", "cube#mesh/9"); });
       },
       "Android/AssetBundles/content/magazine/cover: content/magazine/cover/Content: "
       "Content/VideoPlane: "
       "MeshFilter.sharedMesh: bundle object 'cube#mesh/9' of bundle content/magazine/cover: no "
       "such object"},
      {"template naming an object of another kind",
       [](const fs::path& t) {
         // This name does exist in the bundle, so looking it up succeeds and only the comparison
         // of kinds can find the mistake.
         ChangeBundleObject(t, "content/magazine/cover", "Content", [](auto& data) {
           ReplaceText(data, "cube#mesh/0", "cube#material/0");
         });
       },
       "Content/VideoPlane: MeshFilter.sharedMesh: bundle object 'cube#material/0' of bundle "
       "content/magazine/cover: "
       "the object is a material, not a Mesh"},
      {"video that does not decode",
       [](const fs::path& t) {
         // The object keeps its name and kind while its content becomes 5000 equal bytes, so the
         // fault shows only when the video is opened.
         ChangeBundleObject(t, "content/magazine/cover", "cover.mp4",
                            [](auto& data) { data.assign(5000, 0x5a); });
       },
       "object \"cover.mp4\" of bundle content/magazine/cover: Cannot open cover.mp4"},
      {"damaged mesh",
       [](const fs::path& t) {
         // One byte less is enough: the data's length no longer agrees with the counts stored in
         // the mesh.
         ChangeBundleObject(t, "content/magazine/cover", "cube#mesh/0",
                            [](auto& data) { data.pop_back(); });
       },
       "object \"cube#mesh/0\" of bundle content/magazine/cover: the mesh data does not match its "
       "counts"},
      {"material naming a texture that is not there",
       [](const fs::path& t) {
         // The reference sits inside the material, one step further than the template's own
         // references, so the checker has to follow it from there.
         ChangeBundleObject(t, "content/magazine/cover", "cube#material/0", [](auto& data) {
           ReplaceText(data, "cube#texture/0", "cube#texture/5");
         });
       },
       "object \"cube#material/0\" of bundle content/magazine/cover: property '_MainTex': texture "
       "'cube#texture/5'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path broken = folder / "broken";
    // Each case starts from a fresh copy, since the changes stay on disk and would otherwise add
    // up. tree() itself is only read.
    fs::remove_all(broken);
    fs::copy(tree(), broken, fs::copy_options::recursive);
    c.breakIt(broken);
    const auto problems = CheckServed(broken);
    // Stops the test at an empty list, before the search below.
    ASSERT_FALSE(problems.empty());
    EXPECT_TRUE(std::ranges::any_of(
        problems, [&](const auto& p) { return p.find(c.expected) != std::string::npos; }))
        << "got: " << ::testing::PrintToString(problems);
  }
}

// Such names are fetched (the addresses are encoded), but a tool that fetches them unencoded
// fails, so the author hears of them.
TEST_F(CheckTest, NamesThatNeedEncodingPassWithAWarning) {
  const fs::path encoded = folder / "encoded";
  fs::remove_all(encoded);
  fs::copy(tree(), encoded, fs::copy_options::recursive);
  // The space and the '#' are the point of the name: in an unencoded address '#' begins the
  // fragment, so a server would be asked only for the part up to "my cover".
  fs::rename(encoded / "Images/Targets/Magazine/cover.jpg",
             encoded / "Images/Targets/Magazine/my cover#1.jpg");
  // The dataset has to follow the rename, or the picture would be reported as missing.
  Write(
      encoded / "Datasets/Magazine.json",
      R"({"datasetName": "Magazine", "title": "Magazine", "imagePath": "Images/Modules/magazine.jpg",
            "dataset": {"targets": [{"name": "Cover", "images": [{"path": "Images/Targets/Magazine/my cover#1.jpg"}]},
                                    {"name": "Recipe", "images": [{"path": "Images/Targets/Magazine/recipe.jpg"}]}]}})");
  ContentServer server(encoded, 0);
  HttpContentSource source(server.url());
  std::vector<std::string> warnings;
  // Warnings arrive in a list of their own and leave the problems empty, so such a name does not
  // fail the check.
  const auto problems = CheckContent(source, validator, &warnings);
  for (const auto& problem : problems) ADD_FAILURE() << problem;
  // Exactly one, so the ordinary names in the tree must not cause a warning.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(
      warnings[0].find("picture \"Images/Targets/Magazine/my cover#1.jpg\" needs percent-encoding"),
      std::string::npos)
      << warnings[0];
}

}  // namespace
}  // namespace app
