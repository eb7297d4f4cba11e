/*
 * Covers what only the SQLite store promises: values outlive the object and the process, and a
 * store that cannot open stays usable but empty. Each durability test writes through one store and
 * reads through a second one on the same file. A captured log shows that the good path is silent
 * and that a failed opening is reported.
 */
#include "backends/store/sqlite_settings_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <memory>

#include "platform/capture_log_sink.h"
#include "support/temporary_folder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class SqliteSettingsStoreTest : public ::testing::Test {
 protected:
  testing_support::TemporaryFolder folder;
  // The fixture does not create "persistent", so opening the store has to cope with a folder that
  // is not there yet.
  fs::path file = SqliteSettingsStore::FileIn(folder / "persistent");
  std::shared_ptr<CaptureLogSink> log = std::make_shared<CaptureLogSink>();
  ScopedLogSink logGuard{log};
};

TEST_F(SqliteSettingsStoreTest, ValuesSurviveClosingAndReopening) {
  {
    SqliteSettingsStore store(file);
    ASSERT_TRUE(store.IsOpen()) << store.OpenError();
    store.SetString("GuideElementsCounter", "AAEAAAD/////");
    store.SetString("gone", "x");
    store.DeleteKey("gone");
  }  // closing saves
  SqliteSettingsStore reopened(file);
  EXPECT_EQ(reopened.GetString("GuideElementsCounter"), "AAEAAAD/////");
  EXPECT_FALSE(reopened.HasKey("gone"));
  EXPECT_TRUE(log->Records().empty());
}

// The child writes and saves, tells the parent, and is killed before it can close the store.
TEST_F(SqliteSettingsStoreTest, SavedValuesSurviveTheProcessBeingKilledRightAfterTheSave) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(ready[0]);
    SqliteSettingsStore store(file);
    store.SetString("InitFile", "saved first");
    store.SetString("overwritten", "old");
    bool saved = store.Save();
    // Overwrites a saved value, and below deletes and sets a key again, so the second save has to
    // keep the order of changes.
    store.SetString("overwritten", "new");
    store.SetString("DatasetManager", "saved second");
    store.DeleteKey("InitFile");
    store.SetString("InitFile", "saved again");
    saved = store.Save() && saved;
    const char signal = saved ? 'y' : 'n';
    // _exit leaves at once, without running the exit handlers copied from the test process.
    if (write(ready[1], &signal, 1) != 1) _exit(1);
    // Waiting here keeps the store's destructor from running, as closing would save too and hide a
    // Save that does nothing.
    for (;;) pause();
  }
  // With the parent's write end closed, the read below returns 0 if the child dies early, instead
  // of waiting forever.
  close(ready[1]);
  char signal = 0;
  ASSERT_EQ(read(ready[0], &signal, 1), 1);
  close(ready[0]);
  kill(child, SIGKILL);
  int status = 0;
  // Waits until the child is really gone, so its hold on the file has ended before the store is
  // reopened.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  ASSERT_EQ(signal, 'y') << "the child could not save";

  SqliteSettingsStore reopened(file);
  ASSERT_TRUE(reopened.IsOpen()) << reopened.OpenError();
  EXPECT_EQ(reopened.GetString("InitFile"), "saved again");
  EXPECT_EQ(reopened.GetString("overwritten"), "new");
  EXPECT_EQ(reopened.GetString("DatasetManager"), "saved second");
  EXPECT_EQ(reopened.Keys().size(), 3u);
}

TEST_F(SqliteSettingsStoreTest, AStoreThatCannotOpenSaysWhyAndKeepsNothing) {
  fs::create_directories(folder / "persistent");
  std::ofstream(folder / "not_a_database")
      << "this is plain text, not a database file at all........";
  std::ofstream(folder / "a_file") << "x";
  // Three ways to fail: a file that is no database, a path that goes through a regular file, and a
  // folder.
  const fs::path unopenable[] = {folder / "not_a_database", folder / "a_file" / "settings.sqlite",
                                 folder.path()};
  for (const fs::path& path : unopenable) {
    SCOPED_TRACE(path.string());
    // Cleared so that the error found below belongs to this path.
    log->Clear();
    SqliteSettingsStore store(path);
    EXPECT_FALSE(store.IsOpen());
    EXPECT_FALSE(store.OpenError().empty());
    EXPECT_TRUE(log->Contains(LogLevel::Error, path.string()));
    store.SetString("key", "value");
    EXPECT_FALSE(store.HasKey("key"));
    EXPECT_EQ(store.GetString("key", "default"), "default");
    EXPECT_TRUE(store.Keys().empty());
    EXPECT_FALSE(store.Save());
  }
}

}  // namespace
}  // namespace platform
