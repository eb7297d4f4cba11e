#include <gtest/gtest.h>

#include "orvanta_process.h"
#include "platform/storage/file_system.h"
#include "support/temporary_folder.h"

namespace app {
namespace {

using testing_cli::ProcessResult;
using testing_cli::RunProgram;

// Installs this build into a fresh prefix and runs the installed program from a folder that is
// neither the prefix nor the source tree: it finds its scenes, assets and sample by itself.
TEST(InstallTest, TheInstalledProgramRunsFromAnyFolder) {
  testing_support::TemporaryFolder folder;
  const std::filesystem::path prefix = folder / "prefix";
  const ProcessResult install =
      RunProgram({"/usr/bin/cmake", "--install", ORVANTA_BUILD_DIR, "--prefix", prefix.string()},
                 std::chrono::seconds(120));
  ASSERT_EQ(install.exitCode, 0) << install.out << install.err;
  for (const char* installed :
       {"bin/orvanta", "share/orvanta/scenes/Main.json", "share/orvanta/assets/SceneUtilities.json",
        "share/orvanta/examples/sample-content/Datasets/Magazine.json",
        "share/applications/orvanta.desktop", "share/icons/hicolor/scalable/apps/orvanta.svg",
        "share/doc/orvanta/README.md"})
    EXPECT_TRUE(platform::FileExists(prefix / installed)) << installed;

  ASSERT_TRUE(platform::CreateFolder(folder / "elsewhere"));
  const std::string binary = (prefix / "bin/orvanta").string();
  const ProcessResult version =
      RunProgram({binary, "--version"}, std::chrono::seconds(30), nullptr, folder / "elsewhere");
  EXPECT_EQ(version.exitCode, 0) << version.err;
  EXPECT_EQ(version.out.rfind("orvanta ", 0), 0u) << version.out;

  const ProcessResult run = RunProgram({binary, "run", "--unpaced", "--until-scene", "Main",
                                        "--data", (folder / "data").string(), "--size", "360x640"},
                                       std::chrono::seconds(120), nullptr, folder / "elsewhere");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("active scene: Main"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace app
