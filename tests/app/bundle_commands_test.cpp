/*
 * Runs the orvanta program's `bundle list` and `bundle extract` on bundles built in a temporary
 * folder and checks exit code, output text and written files. The fixture encodes the entries a
 * test gives it and hands back the path, which then goes on the command line. Failures are looked
 * for on the error stream, listings on the output stream.
 */
#include <gtest/gtest.h>

#include "content_store/bundles/bundle_format.h"
#include "orvanta_process.h"
#include "platform/storage/file_system.h"
#include "support/temporary_folder.h"

namespace app {
namespace {

using testing_cli::ProcessResult;
using testing_cli::RunOrvanta;

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

class BundleCommandsTest : public ::testing::Test {
 protected:
  // The file name is fixed, so a second call in one test would overwrite the first bundle. EXPECT
  // is used because gtest's ASSERT cannot return from a function that yields a value.
  std::filesystem::path Bundle(const std::vector<bundles::BundleEntry>& entries) {
    auto encoded = bundles::EncodeBundle(entries);
    EXPECT_TRUE(encoded) << encoded.Error();
    const auto file = folder / "page";
    EXPECT_TRUE(platform::WriteFileBytes(file, encoded.Value()));
    return file;
  }
  testing_support::TemporaryFolder folder;
};

TEST_F(BundleCommandsTest, ListNamesEachObjectWithItsKindAndSize) {
  const auto file = Bundle({{"content", bundles::BundleObjectKind::Template, Bytes("{}")},
                            {"notes", bundles::BundleObjectKind::Text, Bytes("hello")}});
  const ProcessResult list = RunOrvanta({"bundle", "list", file.string()});
  EXPECT_EQ(list.exitCode, 0) << list.err;
  EXPECT_NE(list.out.find(file.string() + ": 2 objects, digest "), std::string::npos) << list.out;
  // The sizes are byte counts: 2 for "{}" and 5 for "hello". The padding after the kind belongs to
  // the match, as both sizes end in the same column.
  EXPECT_NE(list.out.find("template           2  content"), std::string::npos) << list.out;
  EXPECT_NE(list.out.find("text               5  notes"), std::string::npos) << list.out;
}

TEST_F(BundleCommandsTest, ExtractWritesEachObjectUnderItsNameAndNothingOutsideTheFolder) {
  const std::uint8_t png[] = {0x89, 'P', 'N', 'G', 1, 2};
  const auto file =
      Bundle({{"pages/cover", bundles::BundleObjectKind::Texture, {std::begin(png), std::end(png)}},
              {"notes.md", bundles::BundleObjectKind::Text, Bytes("# notes")},
              {"../escaped", bundles::BundleObjectKind::Text, Bytes("out")},
              {"/etc/absolute", bundles::BundleObjectKind::Text, Bytes("out")}});
  const ProcessResult extract =
      RunOrvanta({"bundle", "extract", file.string(), "-o", (folder / "out").string()});
  // A refused name makes the exit code 1 but does not stop the extraction: the two good objects
  // are still expected on disk below.
  EXPECT_EQ(extract.exitCode, 1) << "two names were refused";
  EXPECT_NE(extract.err.find("object \"../escaped\" has a name that is no path"), std::string::npos)
      << extract.err;
  EXPECT_NE(extract.err.find("object \"/etc/absolute\""), std::string::npos) << extract.err;
  // The object is named without an extension and the written file gains .png, while notes.md keeps
  // its name as it is.
  EXPECT_EQ(platform::ReadFileBytes(folder / "out/pages/cover.png").Value(),
            (std::vector<std::uint8_t>{std::begin(png), std::end(png)}));
  EXPECT_EQ(platform::ReadTextFile(folder / "out/notes.md").Value(), "# notes");
  // From `out`, "../escaped" would land here; the second check covers the same name with a text
  // extension added.
  EXPECT_FALSE(platform::FileExists(folder / "escaped"));
  EXPECT_FALSE(platform::FileExists(folder / "escaped.txt"));
}

TEST_F(BundleCommandsTest, ADamagedOrMissingFileIsAClearError) {
  ASSERT_TRUE(platform::WriteTextFile(folder / "junk", "not a bundle at all"));
  // "junk" exists but holds plain text, "missing" is never created; both have to name the file in
  // the error.
  for (const auto& file : {folder / "junk", folder / "missing"}) {
    const ProcessResult list = RunOrvanta({"bundle", "list", file.string()});
    EXPECT_EQ(list.exitCode, 1) << file;
    EXPECT_NE(list.err.find("orvanta bundle list: "), std::string::npos) << list.err;
    EXPECT_NE(list.err.find(file.filename().string()), std::string::npos) << list.err;
  }
}

}  // namespace
}  // namespace app
