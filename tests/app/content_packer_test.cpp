/*
 * Packs the sample authoring folder into a server tree and checks the result from two sides. The
 * PackTest cases start from a tree the fixture has packed and look at its file list, the contents
 * of its bundles, the version hashes in the manifest and what a second pack changes. The
 * PackProblemsTest cases give PackContent broken input or an output folder it must not replace,
 * and expect a message that names the trouble and a disk left as it was. PackContent returns its
 * problems as a list of texts, so an empty list means success throughout.
 */
#include "app/content_tools/content_packer.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include "app/content_tools/content_paths.h"
#include "content_store/bundles/asset_bundle_manifest.h"
#include "content_store/bundles/bundle_format.h"
#include "content_tree_fixture.h"

namespace app {
namespace {

using namespace testing_content;

using PackTest = PackedSample;

// The whole list is compared, order included, so a file that pack newly writes or stops writing
// fails here. Capitals sort before small letters, which is why the hosting files come after
// Streams.
TEST_F(PackTest, TheServerTreeHasTheLayoutTheApplicationFetches) {
  std::vector<std::string> names;
  for (const auto& [name, bytes] : TreeFiles(tree())) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{
                       ".packed-files",  // what this pack wrote, so that a later one may replace it
                       "Android/AssetBundles/AssetBundles",
                       "Android/AssetBundles/content/effects/panorama",
                       "Android/AssetBundles/content/effects/portal",
                       "Android/AssetBundles/content/effects/window",
                       "Android/AssetBundles/content/magazine/back",
                       "Android/AssetBundles/content/magazine/cover",
                       "Android/AssetBundles/content/magazine/recipe",
                       "Android/AssetBundles/content/poster/triptych",
                       "Datasets/Effects.json",
                       "Datasets/Magazine.json",
                       "Datasets/Poster.json",
                       "Images/Modules/effects.jpg",
                       "Images/Modules/magazine.jpg",
                       "Images/Modules/poster.jpg",
                       "Images/News/welcome.jpg",
                       "Images/Targets/Effects/panorama.jpg",
                       "Images/Targets/Effects/portal.jpg",
                       "Images/Targets/Effects/window.jpg",
                       "Images/Targets/Magazine/back.jpg",
                       "Images/Targets/Magazine/cover.jpg",
                       "Images/Targets/Magazine/recipe.jpg",
                       "Images/Targets/Poster/left.jpg",
                       "Images/Targets/Poster/middle.jpg",
                       "Images/Targets/Poster/right.jpg",
                       "InitFile.json",
                       "LanguageData/arabic.json",
                       "LanguageData/arabic.json.version",
                       "LanguageData/english.json",
                       "LanguageData/english.json.version",
                       "LanguageData/german.json",
                       "LanguageData/german.json.version",
                       "News/news.json",
                       "Streams/back.mp4",
                       "Streams/poster-theme.wav",
                       "hosting/headers.json",  // how to host the tree, for the publisher
                       "hosting/nginx.conf",
                   }));
  // Documents and pictures are the authored files, unchanged.
  const auto authored = TreeFiles(SampleAuthoringFolder());
  // One file each of four sorts: the start document, a dataset, a picture and a video.
  for (const char* same : {"InitFile.json", "Datasets/Poster.json",
                           "Images/Targets/Poster/left.jpg", "Streams/back.mp4"})
    EXPECT_EQ(TreeFiles(tree()).at(same), authored.at(same)) << same;
}

// Reads the packed files back as a client would: first the manifest bundle, then each bundle that
// the manifest names.
TEST_F(PackTest, EachTargetBundleHoldsItsTemplateFirstAndItsVideoAndAssets) {
  const auto files = TreeFiles(tree());
  // DecodeBundle is given shared ownership of the bytes, so they are copied out of the map first.
  auto manifestBundle = bundles::DecodeBundle(std::make_shared<const std::vector<std::uint8_t>>(
      files.at("Android/AssetBundles/AssetBundles")));
  ASSERT_TRUE(manifestBundle) << manifestBundle.Error();
  const auto* object = manifestBundle.Value().Find("AssetBundleManifest");
  ASSERT_NE(object, nullptr);
  const auto data = manifestBundle.Value().DataOf(*object);
  // The JSON is an object's raw bytes inside the bundle, passed on with their length, so no
  // closing zero is needed.
  auto manifest = bundles::AssetBundleManifest::FromJson(
      {reinterpret_cast<const char*>(data.data()), data.size()});
  ASSERT_TRUE(manifest) << manifest.Error();
  // The manifest's order is checked too, and it is not alphabetical: cover comes before back, and
  // the effects come last.
  EXPECT_EQ(manifest.Value().GetAllAssetBundles(),
            (std::vector<std::string>{"content/magazine/cover", "content/magazine/back",
                                      "content/magazine/recipe", "content/poster/triptych",
                                      "content/effects/portal", "content/effects/panorama",
                                      "content/effects/window"}));

  using Kind = bundles::BundleObjectKind;
  using Objects = std::vector<std::pair<std::string, Kind>>;
  // A model becomes its mesh, material and picture and the whole model; each sprite a texture and
  // the sprite.
  const std::map<std::string, Objects> expected = {
      {"content/magazine/cover",
       {{"Content", Kind::Template},
        {"cover.mp4", Kind::Video},
        {"cube#mesh/0", Kind::Mesh},
        {"cube#material/0", Kind::Material},
        {"cube#texture/0", Kind::Texture},
        {"cube", Kind::Model},
        {"video-screen", Kind::Material},
        {"badge#texture", Kind::Texture},
        {"badge", Kind::Sprite},
        {"white#texture", Kind::Texture},
        {"white", Kind::Sprite}}},
      {"content/magazine/back",
       {{"Content", Kind::Template},
        {"cube#mesh/0", Kind::Mesh},
        {"cube#material/0", Kind::Material},
        {"cube#texture/0", Kind::Texture},
        {"cube", Kind::Model},
        {"video-screen", Kind::Material},
        {"badge#texture", Kind::Texture},
        {"badge", Kind::Sprite}}},
      {"content/magazine/recipe",
       {{"Content", Kind::Template},
        {"recipe.mp4", Kind::Video},
        {"cube#mesh/0", Kind::Mesh},
        {"cube#material/0", Kind::Material},
        {"cube#texture/0", Kind::Texture},
        {"cube", Kind::Model},
        {"white#texture", Kind::Texture},
        {"white", Kind::Sprite},
        {"photo#texture", Kind::Texture},
        {"photo", Kind::Sprite}}},
      {"content/poster/triptych",
       {{"Content", Kind::Template},
        {"triptych.mp4", Kind::Video},
        {"cube#mesh/0", Kind::Mesh},
        {"cube#material/0", Kind::Material},
        {"cube#texture/0", Kind::Texture},
        {"cube", Kind::Model},
        {"white#texture", Kind::Texture},
        {"white", Kind::Sprite},
        {"tone", Kind::Audio}}},
      {"content/effects/portal",
       {{"Content", Kind::Template},
        {"room-wall", Kind::Texture},
        {"cube#mesh/0", Kind::Mesh},
        {"cube#material/0", Kind::Material},
        {"cube#texture/0", Kind::Texture},
        {"cube", Kind::Model},
        {"doorway", Kind::Material},
        {"room-wall-material", Kind::Material},
        {"room-cube", Kind::Material},
        {"white#texture", Kind::Texture},
        {"white", Kind::Sprite},
        {"peephole-screen", Kind::Material},
        {"diorama-wall", Kind::Material},
        {"diorama-cube", Kind::Material}}},
      {"content/effects/panorama",
       {{"Content", Kind::Template},
        {"panorama-lake", Kind::Texture},
        {"panorama-dunes", Kind::Texture},
        {"doorway-360", Kind::Material},
        {"panorama", Kind::Material},
        {"badge#texture", Kind::Texture},
        {"badge", Kind::Sprite},
        {"white#texture", Kind::Texture},
        {"white", Kind::Sprite}}},
      {"content/effects/window",
       {{"Content", Kind::Template},
        {"cube#mesh/0", Kind::Mesh},
        {"cube#material/0", Kind::Material},
        {"cube#texture/0", Kind::Texture},
        {"cube", Kind::Model},
        {"chroma-key", Kind::Material},
        {"white#texture", Kind::Texture},
        {"white", Kind::Sprite}}},
  };
  // The manifest drives the loop. A key without an entry in the expected table makes at() throw,
  // so a new sample bundle needs a new entry there.
  for (const std::string& key : manifest.Value().GetAllAssetBundles()) {
    const auto& bytes = files.at(content_paths::BundlePath(key));
    // The version hash is taken over the complete bundle file, so any changed byte in it is meant
    // to give a new version.
    EXPECT_EQ(manifest.Value().GetAssetBundleHash(key), bundles::VersionHash::Of(bytes)) << key;
    auto contents = bundles::DecodeBundle(std::make_shared<const std::vector<std::uint8_t>>(bytes));
    ASSERT_TRUE(contents) << key << ": " << contents.Error();
    // Names and kinds are collected in stored order and compared as a sequence. The right objects
    // in another order fail, which is how the template is held to the first place.
    Objects objects;
    for (const auto& object : contents.Value().objects())
      objects.emplace_back(object.name, object.kind);
    EXPECT_EQ(objects, expected.at(key));
  }
  // A hash that came out the same for every input would defeat the versions, so two different
  // bundles must differ.
  EXPECT_NE(manifest.Value().GetAssetBundleHash("content/magazine/cover"),
            manifest.Value().GetAssetBundleHash("content/magazine/recipe"));
}

// Equal bytes matter because the version hash is computed from them: a time stamp or a random
// order in a bundle would give unchanged content a new version.
TEST_F(PackTest, PackingTheSameInputTwiceGivesTheSameBytes) {
  const auto second = folder / "second";
  ASSERT_TRUE(PackContent(SampleAuthoringFolder(), second, validator).empty());
  // The comparison is wrapped in EXPECT_TRUE so that a failure does not print the bytes of both
  // trees.
  EXPECT_TRUE(TreeFiles(tree()) == TreeFiles(second));
  // Packing over an earlier tree replaces it with the same bytes.
  ASSERT_TRUE(PackContent(SampleAuthoringFolder(), second, validator).empty());
  // The second folder now holds a tree with its own .packed-files, so this run went through the
  // replacing of an existing output.
  EXPECT_TRUE(TreeFiles(tree()) == TreeFiles(second));
}

// Changes the input of one bundle and checks that the change reaches that bundle and the manifest
// but not its neighbour.
TEST_F(PackTest, ChangedContentGetsANewVersionHash) {
  const auto changedSource = folder / "src";
  std::filesystem::copy(SampleAuthoringFolder(), changedSource,
                        std::filesystem::copy_options::recursive);
  std::filesystem::copy_file(changedSource / "Media/cover.mp4", changedSource / "Media/recipe.mp4",
                             std::filesystem::copy_options::overwrite_existing);
  ASSERT_TRUE(PackContent(changedSource, folder / "changed", validator).empty());

  const auto before = TreeFiles(tree());
  const auto after = TreeFiles(folder / "changed");
  // The cover was built from the same files in both trees and has to stay identical, so its
  // version does not change with the recipe's.
  EXPECT_EQ(before.at("Android/AssetBundles/content/magazine/cover"),
            after.at("Android/AssetBundles/content/magazine/cover"));
  EXPECT_NE(before.at("Android/AssetBundles/content/magazine/recipe"),
            after.at("Android/AssetBundles/content/magazine/recipe"));
  // The manifest carries the recipe's hash, so its own bytes change along with that bundle.
  EXPECT_NE(before.at("Android/AssetBundles/AssetBundles"),
            after.at("Android/AssetBundles/AssetBundles"));
}

// Each case makes one mistake in a fresh copy of the sample, which otherwise packs without
// problems, so the expected message can be put down to that mistake.
TEST(PackProblemsTest, AuthoringMistakesAreReportedAndNothingIsWritten) {
  struct Case {
    const char* what;
    // Returns nothing because the ASSERT macros inside need a void function. A failed one leaves
    // only the lambda; the loop then goes on with that case.
    std::function<void(const std::filesystem::path&)> breakIt;
    const char* fragment;
  };
  const std::vector<Case> cases = {
      {"a missing picture",
       [](const auto& src) { std::filesystem::remove(src / "Images/Targets/Poster/left.jpg"); },
       "Images/Targets/Poster/left.jpg"},
      {"a target without bundle description",
       [](const auto& src) {
         std::filesystem::remove(src / "Bundles/Magazine/Recipe/bundle.json");
       },
       "Bundles/Magazine/Recipe/bundle.json"},
      {"an unknown object kind",
       [](const auto& src) {
         // The file named here is in the sample, so the kind is the one thing wrong with the
         // object.
         ASSERT_TRUE(platform::WriteTextFile(
             src / "Bundles/Poster/Triptych/bundle.json",
             R"({"objects": [{"name": "x", "kind": "movie", "file": "Media/triptych.mp4"}]})"));
       },
       "\"movie\" is no object kind"},
      {"a template naming an unknown component",
       [](const auto& src) {
         // The template is well-formed JSON and fails only on the component's type.
         ASSERT_TRUE(platform::WriteTextFile(
             src / "Templates/video-plane.json",
             R"({"name": "Content", "components": [{"type": "NoSuchComponent"}]})"));
       },
       "NoSuchComponent"},
      {"a file outside the authoring folder",
       [](const auto& src) {
         // From the authoring folder this path climbs two levels, past the temporary folder. The
         // test creates no such file, and the message has to be about where the path leads, not
         // about a missing file.
         ASSERT_TRUE(platform::WriteTextFile(
             src / "Bundles/Poster/Triptych/bundle.json",
             R"({"objects": [{"name": "x", "kind": "text", "file": "../../secret"}]})"));
       },
       "leads out of the authoring folder"},
      {"malformed JSON",
       [](const auto& src) {
         // The fragment is just the file's path, so the parser's own wording may change freely.
         ASSERT_TRUE(platform::WriteTextFile(src / "Datasets/Poster.json", "{ not json"));
       },
       "Datasets/Poster.json"},
      {"a damaged glTF model",
       [](const auto& src) {
         // The text breaks off after a key, so the model is not even valid JSON. The message has
         // to lead from the bundle description through the object to the model file.
         ASSERT_TRUE(platform::WriteTextFile(src / "Models/cube.gltf", "{\"asset\": "));
       },
       "Bundles/Magazine/Cover/bundle.json: object \"cube\": \"Models/cube.gltf\": not a readable "
       "glTF 2.0 model"},
      {"a video that does not decode",
       [](const auto& src) {
         // The file exists and holds 5000 equal bytes, so a check for a missing or empty file
         // would let it pass. Only opening it as a video shows the damage.
         ASSERT_TRUE(platform::WriteTextFile(src / "Media/cover.mp4", std::string(5000, '\x5a')));
       },
       "object \"cover.mp4\" of bundle content/magazine/cover: Cannot open cover.mp4"},
      {"a model without its buffer file",
       [](const auto& src) { std::filesystem::remove(src / "Models/cube.bin"); }, "\"cube.bin\""},
      {"a template naming an object its bundle lacks",
       [](const auto& src) {
         // A "bundle" reference is looked up among the objects of the template's own bundle, and
         // the Cover's has a "badge" but no "sticker". The message gives the path through the node
         // tree down to the component's field.
         ASSERT_TRUE(platform::WriteTextFile(src / "Templates/cover.json",
                                             R"({"name": "Content", "children": [{"name": "Badge",
             "components": [{"type": "SpriteRenderer", "fields": {"sprite": {"bundle": "sticker"}}}]}]})"));
       },
       "Bundles/Magazine/Cover/bundle.json: content/magazine/cover/Content: Content/Badge: "
       "SpriteRenderer.sprite: "
       "bundle object 'sticker' of bundle content/magazine/cover: no such object"},
      {"a template naming a shipped asset that is not there",
       [](const auto& src) {
         // An "asset" reference is looked up in the shipped assets folder instead of the bundle,
         // so the same field gives a different message here.
         ASSERT_TRUE(platform::WriteTextFile(src / "Templates/cover.json",
                                             R"({"name": "Content", "children": [{"name": "Badge",
             "components": [{"type": "SpriteRenderer", "fields": {"sprite": {"asset": "Images/none.png"}}}]}]})"));
       },
       "Content/Badge: SpriteRenderer.sprite: asset 'Images/none.png' of the shipped assets "
       "folder: no such file"},
  };
  // Built once and used for all the cases; only the folders are made anew.
  const BundleValidator validator = SampleValidator();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::TemporaryFolder folder;
    const auto src = folder / "src";
    std::filesystem::copy(SampleAuthoringFolder(), src, std::filesystem::copy_options::recursive);
    c.breakIt(src);
    const auto problems = PackContent(src, folder / "out", validator);
    ASSERT_FALSE(problems.empty());
    // One mistake can cause several problems, as when a damaged model is used by more than one
    // bundle, so it is enough that one of them holds the fragment.
    EXPECT_TRUE(std::ranges::any_of(problems, [&](const auto& p) {
      return p.find(c.fragment) != std::string::npos;
    })) << problems.front();
    EXPECT_FALSE(std::filesystem::exists(folder / "out"));
    // The copied src is the only entry allowed. A half-written tree left beside the missing output
    // would raise the count to 2.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1)
        << "staging left behind";
  }
}

// The output folder exists and holds a single file that no pack wrote. Besides the refusal, the
// file itself must still be there.
TEST(PackProblemsTest, AFolderThatIsNoPackedTreeIsNotReplaced) {
  testing_support::TemporaryFolder folder;
  ASSERT_TRUE(platform::WriteTextFile(folder / "precious.txt", "keep me"));
  const auto problems = PackContent(SampleAuthoringFolder(), folder.path(), SampleValidator());
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("not replaced"), std::string::npos);
  EXPECT_TRUE(platform::FileExists(folder / "precious.txt"));
}

// Every file below `root` with its bytes, links included as the paths they point to.
std::map<std::string, std::string> Snapshot(const std::filesystem::path& root) {
  // Keyed by path relative to root, so two snapshots of a folder are equal when the same names
  // hold the same contents. Empty folders leave no entry.
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    const std::string name = std::filesystem::relative(entry.path(), root).generic_string();
    // Links are tested first because is_regular_file follows them: a link to a file would
    // otherwise be recorded as the file. The iterator does not descend into linked folders by
    // default, so a link to the authoring folder adds one entry, not a second copy.
    if (entry.is_symlink())
      files[name] = "-> " + std::filesystem::read_symlink(entry.path()).string();
    else if (entry.is_regular_file())
      files[name] = platform::ReadTextFile(entry.path()).Value();
  }
  return files;
}

// Replacing an output that overlaps the source would delete the authored files. The cases name
// that overlap in different ways, including spellings that a plain comparison of the two paths
// would miss.
TEST(PackProblemsTest, AnOutputOverlappingTheAuthoringFolderIsRefusedAndNothingIsLost) {
  namespace fs = std::filesystem;
  struct Case {
    const char* what;
    // Gets the authoring folder and returns the output to pack into, creating on disk whatever the
    // case needs for it.
    std::function<fs::path(const fs::path& src)> out;
    const char* fragment;
  };
  const std::vector<Case> cases = {
      {"the authoring folder itself", [](const auto& src) { return src; },
       "is the authoring folder or lies inside it"},
      {"the authoring folder with a trailing dot", [](const auto& src) { return src / "."; },
       "is the authoring folder or lies inside it"},
      {"a folder inside it", [](const auto& src) { return src / "Packed"; },
       "is the authoring folder or lies inside it"},
      {"a link to it",
       [](const auto& src) {
         // The link lies beside src, so its path does not look like one inside the authoring
         // folder; only resolving it shows that it is.
         fs::create_directory_symlink(src, src.parent_path() / "link");
         return src.parent_path() / "link";
       },
       "is the authoring folder or lies inside it"},
      {"the folder that holds it", [](const auto& src) { return src.parent_path(); },
       "lies inside the output folder"},
  };
  const BundleValidator validator = SampleValidator();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::TemporaryFolder folder;
    // Two levels deep, so that the parent of src is a folder within the temporary one. The case
    // that packs into that parent then stays inside the area the snapshots cover.
    const auto src = folder / "work/src";
    fs::create_directories(src.parent_path());
    fs::copy(SampleAuthoringFolder(), src, fs::copy_options::recursive);
    // Called before the first snapshot, so that a link made by the case counts as already there.
    const auto out = c.out(src);
    const auto before = Snapshot(folder.path());
    const auto problems = PackContent(src, out, validator);
    // The refusal is the only problem reported; nothing about the content is added to it.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find(c.fragment), std::string::npos) << problems[0];
    EXPECT_TRUE(Snapshot(folder.path()) == before) << "files changed";
  }
}

// An existing output may be replaced only if everything in it came from an earlier pack. A single
// foreign entry is enough for a refusal, and then nothing at all may change.
TEST(PackProblemsTest, AnOutputHoldingFilesPackDidNotWriteIsNotReplaced) {
  namespace fs = std::filesystem;
  struct Case {
    const char* what;
    std::function<void(const fs::path& out)> make;
    // The entry the message has to name, relative to the output folder.
    const char* foreign;
  };
  const BundleValidator validator = SampleValidator();
  const std::vector<Case> cases = {
      {"another authoring folder",
       [](const auto& out) { fs::copy(SampleAuthoringFolder(), out, fs::copy_options::recursive); },
       "Bundles/Effects/Panorama/bundle.json"},
      {"a packed tree with a file added by hand",
       [&](const auto& out) {
         // A real pack comes first, so the tree has a valid .packed-files and the added note is
         // the only thing that speaks against replacing it.
         ASSERT_TRUE(PackContent(SampleAuthoringFolder(), out, validator).empty());
         ASSERT_TRUE(platform::WriteTextFile(out / "Datasets/notes.txt", "keep me"));
       },
       "Datasets/notes.txt"},
      {"a packed tree with a link added by hand",
       [&](const auto& out) {
         ASSERT_TRUE(PackContent(SampleAuthoringFolder(), out, validator).empty());
         // The link points to a folder full of files, yet the message has to name the link itself,
         // not a file found through it.
         fs::create_symlink(SampleAuthoringFolder(), out / "authoring");
       },
       "authoring"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::TemporaryFolder folder;
    c.make(folder / "out");
    const auto before = Snapshot(folder.path());
    const auto problems = PackContent(SampleAuthoringFolder(), folder / "out", validator);
    ASSERT_EQ(problems.size(), 1u);
    // The name is matched together with its quotation marks, so a longer path that merely ends in
    // the same words does not pass.
    EXPECT_NE(
        problems[0].find(fmt::format("\"{}\", which pack did not write; not replaced", c.foreign)),
        std::string::npos)
        << problems[0];
    EXPECT_TRUE(Snapshot(folder.path()) == before) << "files changed";
  }
}

// The file is empty, which must not be taken for an output that is absent or free to use.
TEST(PackProblemsTest, AFileWhereTheOutputFolderShouldBeIsKept) {
  testing_support::TemporaryFolder folder;
  ASSERT_TRUE(platform::WriteTextFile(folder / "out", ""));
  const auto problems = PackContent(SampleAuthoringFolder(), folder / "out", SampleValidator());
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("is no folder"), std::string::npos) << problems[0];
  EXPECT_TRUE(std::filesystem::is_regular_file(folder / "out"));
}

// Packs twice into one folder, first with an additional sound and then without it, to show that a
// replaced tree keeps no leftovers.
TEST_F(PackTest, PackingAgainRemovesWhatTheEarlierPackWroteAndNoLongerWrites) {
  const auto src = folder / "src";
  std::filesystem::copy(SampleAuthoringFolder(), src, std::filesystem::copy_options::recursive);
  // Plain text under a sound's name is enough here: the pack below succeeds with it, so this file
  // is not decoded.
  ASSERT_TRUE(platform::WriteTextFile(src / "Streams/extra.wav", "a sound no longer used"));
  const auto out = folder / "again";
  ASSERT_TRUE(PackContent(src, out, validator).empty());
  // Without this check the test would also pass if the sound had never reached the first tree.
  ASSERT_TRUE(platform::FileExists(out / "Streams/extra.wav"));
  ASSERT_TRUE(PackContent(SampleAuthoringFolder(), out, validator).empty());
  // The result equals a tree packed into a new folder, so the sound is gone from the .packed-files
  // list as well as from Streams.
  EXPECT_TRUE(TreeFiles(tree()) == TreeFiles(out));
}

}  // namespace
}  // namespace app
