/*
 * Checks how a user's data, cache, pictures and videos folders are worked out from environment
 * variables and a user-dirs.dirs file. The fixture supplies a map in place of the process
 * environment and a temporary folder as HOME. Each test fills the map or writes files first and
 * calls Read() afterwards, because the returned UserFolders is a result of that moment.
 */
#include "backends/device/user_folders.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/storage/file_system.h"
#include "support/temporary_folder.h"

namespace platform {
namespace {

class UserFoldersTest : public ::testing::Test {
 protected:
  UserFolders Read() {
    return UserFolders::Read([this](const char* name) -> std::optional<std::string> {
      auto it = variables.find(name);
      if (it == variables.end()) return std::nullopt;
      return it->second;
    });
  }

  testing_support::TemporaryFolder home;
  // Declared after home because its initializer reads home.path(); members are built in
  // declaration order.
  std::map<std::string, std::string> variables{{"HOME", home.path().string()}};
};

TEST_F(UserFoldersTest, WithNothingSetEachFolderHasItsPlaceUnderHome) {
  const UserFolders folders = Read();
  EXPECT_EQ(folders.data, home.path() / ".local/share");
  EXPECT_EQ(folders.cache, home.path() / ".cache");
  EXPECT_EQ(folders.pictures, home.path() / "Pictures");
  EXPECT_EQ(folders.videos, home.path() / "Videos");
}

TEST_F(UserFoldersTest, TheUsersFolderNamesComeFromUserDirsAndTheEnvironmentWins) {
  ASSERT_TRUE(CreateFolder(home / ".config"));
  ASSERT_TRUE(WriteTextFile(home / ".config/user-dirs.dirs",
                            "# written by the desktop\n"
                            "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
                            "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n"
                            "XDG_VIDEOS_DIR=\"/media/films\"\n"
                            "XDG_MUSIC_DIR=\"relative/ignored\"\n"));
  UserFolders folders = Read();
  EXPECT_EQ(folders.pictures, home.path() / "Bilder");
  EXPECT_EQ(folders.videos, std::filesystem::path("/media/films"));

  // This variable competes with the /media/films entry still on disk, so the second Read() shows
  // which source wins.
  variables["XDG_VIDEOS_DIR"] = "/srv/videos";
  variables["XDG_DATA_HOME"] = "/srv/data";
  variables["XDG_CACHE_HOME"] = "relative/cache";  // not absolute: ignored
  folders = Read();
  EXPECT_EQ(folders.videos, std::filesystem::path("/srv/videos"));
  EXPECT_EQ(folders.data, std::filesystem::path("/srv/data"));
  EXPECT_EQ(folders.cache, home.path() / ".cache");
}

TEST_F(UserFoldersTest, UserDirsIsReadFromTheConfigFolderTheEnvironmentNames) {
  // Both config folders get a file with a different pictures entry, so reading the default one
  // would give Wrong instead of Fotos.
  variables["XDG_CONFIG_HOME"] = (home.path() / "elsewhere").string();
  ASSERT_TRUE(CreateFolder(home / "elsewhere"));
  ASSERT_TRUE(CreateFolder(home / ".config"));
  ASSERT_TRUE(
      WriteTextFile(home / "elsewhere/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n"));
  ASSERT_TRUE(WriteTextFile(home / ".config/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Wrong\"\n"));
  EXPECT_EQ(Read().pictures, home.path() / "Fotos");
}

}  // namespace
}  // namespace platform
