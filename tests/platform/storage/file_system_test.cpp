/*
 * Checks the file helpers inside a temporary folder while a capturing sink receives the log. The
 * tests tell quiet failures, such as deleting a missing file, from those that also leave an error
 * line in the log. Counting the folder's entries shows whether a write left anything beside its
 * target.
 */
#include "platform/storage/file_system.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/capture_log_sink.h"
#include "support/temporary_folder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class FileSystemTest : public ::testing::Test {
 protected:
  // Counts direct entries without going into subfolders, so a leftover temporary file would raise
  // the number.
  std::size_t EntriesIn(const fs::path& folder) {
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
  }

  testing_support::TemporaryFolder folder;
  std::shared_ptr<CaptureLogSink> log = std::make_shared<CaptureLogSink>();
  // Must stay below log: members are built in declaration order, and the guard takes the sink that
  // log holds. It is also destroyed before log.
  ScopedLogSink logGuard{log};
};

TEST_F(FileSystemTest, WritesReplaceWholeFilesAndLeaveNoTemporaryFileBehind) {
  const fs::path file = folder / "data.bin";
  // The zero bytes, FF and line feed would expose code that stops at a zero or treats the content
  // as text.
  const Bytes first = {0x00, 0xFF, 0x0A, 0x00, 0x7F};
  ASSERT_TRUE(WriteFileBytes(file, first));
  auto read = ReadFileBytes(file);
  ASSERT_TRUE(read) << read.Error();
  EXPECT_EQ(read.Value(), first);

  ASSERT_TRUE(WriteTextFile(file, "shorter"));
  auto text = ReadTextFile(file);
  ASSERT_TRUE(text) << text.Error();
  EXPECT_EQ(text.Value(), "shorter");
  EXPECT_EQ(FileSize(file), 7u);

  // Going from 7 bytes to none shows that nothing of the old content remains.
  ASSERT_TRUE(WriteTextFile(file, ""));
  EXPECT_EQ(ReadTextFile(file).Value(), "");
  EXPECT_EQ(EntriesIn(folder.path()), 1u);
  EXPECT_TRUE(log->Records().empty());
}

TEST_F(FileSystemTest, WritingIntoAMissingFolderFailsWithALogLineAndLeavesNothing) {
  const fs::path file = folder / "missing" / "data.txt";
  // Writing does not create missing parents; that takes a call to CreateFolder.
  EXPECT_FALSE(WriteTextFile(file, "x"));
  EXPECT_TRUE(log->Contains(LogLevel::Error, file.string()));
  EXPECT_FALSE(fs::exists(file.parent_path()));
  EXPECT_EQ(EntriesIn(folder.path()), 0u);
}

TEST_F(FileSystemTest, ReadingAMissingFileNamesItInTheError) {
  const fs::path file = folder / "missing.txt";
  auto read = ReadTextFile(file);
  ASSERT_FALSE(read);
  EXPECT_NE(read.Error().find(file.string()), std::string::npos) << read.Error();
  EXPECT_FALSE(ReadFileBytes(folder.path()).IsOk()) << "a folder is not a file";
}

TEST_F(FileSystemTest, ExistenceAndSizeAnswerOnlyForRegularFiles) {
  const fs::path file = folder / "a.txt";
  ASSERT_TRUE(WriteTextFile(file, "12345"));
  EXPECT_TRUE(FileExists(file));
  EXPECT_EQ(FileSize(file), 5u);
  EXPECT_FALSE(FileExists(folder.path()));
  // A missing size is nullopt rather than 0, so it cannot be confused with an empty file.
  EXPECT_EQ(FileSize(folder.path()), std::nullopt);
  EXPECT_FALSE(FileExists(folder / "missing"));
  EXPECT_EQ(FileSize(folder / "missing"), std::nullopt);
}

TEST_F(FileSystemTest, DeleteRemovesAFileAndIsQuietForAMissingOne) {
  const fs::path file = folder / "a.txt";
  ASSERT_TRUE(WriteTextFile(file, "x"));
  EXPECT_TRUE(DeleteFile(file));
  EXPECT_FALSE(FileExists(file));
  // False means that nothing was removed. Unlike a failed write, this leaves no log line, as the
  // next check shows.
  EXPECT_FALSE(DeleteFile(file));
  EXPECT_TRUE(log->Records().empty());
}

TEST_F(FileSystemTest, CreateFolderMakesParentsAndReportsAFileInTheWay) {
  EXPECT_TRUE(CreateFolder(folder / "a" / "b" / "c"));
  EXPECT_TRUE(fs::is_directory(folder / "a" / "b" / "c"));
  // The folder exists since the first call, so true means that it is there, not that it was just
  // made.
  EXPECT_TRUE(CreateFolder(folder / "a")) << "an existing folder is fine";

  ASSERT_TRUE(WriteTextFile(folder / "blocker", "x"));
  // "blocker" is a regular file, so no folder can be made below it.
  EXPECT_FALSE(CreateFolder(folder / "blocker" / "sub"));
  EXPECT_TRUE(log->Contains(LogLevel::Error, "blocker"));
}

}  // namespace
}  // namespace platform
