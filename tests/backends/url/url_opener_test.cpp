/*
 * Checks which addresses may be opened and how an accepted one reaches the system. IsOpenable is
 * tested alone, then through a recording opener whose list shows what got past the check, and last
 * through SystemUrlOpener started on a small script that notes its arguments. A log sink installed
 * for the test makes refusals and failures visible by level and text.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "backends/url/system_url_opener.h"
#include "platform/capture_log_sink.h"
#include "support/recording_url_opener.h"
#include "support/temporary_folder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

TEST(UrlOpener, OnlyHttpHttpsAndMailtoAddressesAreOpenable) {
  // A scheme alone is not enough ("http:" and "https" fail), and its case does not matter. A
  // leading space or dash and a line break inside the address are refused too, although the rest
  // would pass.
  const std::pair<const char*, bool> cases[] = {
      {"https://example.org/page?a=1", true},
      {"http://example.org", true},
      {"HTTPS://EXAMPLE.ORG", true},
      {"mailto:someone@example.org", true},
      {"http:", false},
      {"https", false},
      {"", false},
      {"ftp://example.org", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"httpx://example.org", false},
      {" https://example.org", false},
      {"-https://example.org", false},
      {"https://example.org/\nsecond line", false},
      {"/usr/bin/xterm", false},
  };
  for (const auto& [url, openable] : cases)
    EXPECT_EQ(UrlOpener::IsOpenable(url), openable) << "\"" << url << "\"";
}

TEST(UrlOpener, RefusedAddressesAreLoggedAndNeverLaunched) {
  auto log = std::make_shared<CaptureLogSink>();
  ScopedLogSink guard(log);
  RecordingUrlOpener opener;
  EXPECT_FALSE(opener.Open("file:///etc/passwd"));
  EXPECT_TRUE(log->Contains(LogLevel::Warning, "file:///etc/passwd"));
  EXPECT_TRUE(opener.Open("https://example.org"));
  // The list holds the second address only, so the refusal came before anything was recorded.
  EXPECT_EQ(opener.OpenedUrls(), std::vector<std::string>{"https://example.org"});
}

TEST(UrlOpener, OpensExistingFilesAndFoldersAsEncodedFileLinksOnly) {
  auto log = std::make_shared<CaptureLogSink>();
  ScopedLogSink guard(log);
  testing_support::TemporaryFolder folder;
  // The name needs escaping: a bare '#' would start a fragment and cut the link off after "my
  // clip", so the space becomes %20 and '#' becomes %23.
  std::ofstream(folder / "my clip#1.mp4") << "x";
  RecordingUrlOpener opener;
  EXPECT_TRUE(opener.OpenFile(folder / "my clip#1.mp4"));
  EXPECT_TRUE(opener.OpenFile(folder.path()));
  EXPECT_FALSE(opener.OpenFile(folder / "missing.mp4"));
  EXPECT_TRUE(log->Contains(LogLevel::Warning, "missing.mp4"));
  // Links are expected with symbolic links resolved, which matters where the temporary folder
  // itself lies behind one.
  const auto base = "file://" + fs::canonical(folder.path()).string();
  EXPECT_EQ(opener.OpenedUrls(), (std::vector<std::string>{base + "/my%20clip%231.mp4", base}));
}

// Stands in for xdg-open: writes the number of its arguments and each one on a line.
class SystemUrlOpenerTest : public ::testing::Test {
 protected:
  fs::path MakeOpener(int exitStatus) {
    const fs::path script = folder / "fake-opener";
    // The unnamed stream closes at the end of this statement, before the script is started; Linux
    // refuses to run a file still open for writing.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '"
                          << (folder / "arguments").string() << "'\nexit " << exitStatus << "\n";
    fs::permissions(script, fs::perms::owner_all);
    return script;
  }
  // Call it after the opener is destroyed, or the script may not have written its file yet.
  std::string Arguments() {
    std::ifstream in(folder / "arguments");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  testing_support::TemporaryFolder folder;
  std::shared_ptr<CaptureLogSink> log = std::make_shared<CaptureLogSink>();
  ScopedLogSink guard{log};
};

TEST_F(SystemUrlOpenerTest, PassesTheAddressAsOneArgumentWithoutAShell) {
  // A shell would run both touch commands, split at '&' and ';' and strip the quotes; the count of
  // 1 shows that none of this happened.
  const std::string url = "https://example.org/?a=1&b=$(touch pwned);`touch pwned2` 'q'";
  {
    SystemUrlOpener opener(MakeOpener(0).string());
    EXPECT_TRUE(opener.Open(url));
  }  // waits for the opener to finish
  EXPECT_EQ(Arguments(), "1\n" + url + "\n");
  EXPECT_FALSE(fs::exists(folder / "pwned"));
  // A relative touch would land in the working directory, so that is searched as well.
  EXPECT_FALSE(fs::exists("pwned"));
  EXPECT_FALSE(fs::exists("pwned2"));
  EXPECT_TRUE(log->Records().empty());
}

TEST_F(SystemUrlOpenerTest, AnOpenerThatFailsOrIsMissingIsLogged) {
  {
    SystemUrlOpener opener(MakeOpener(3).string());
    // True means only that the program started; its exit status 3 is known later and reaches the
    // log by the end of this block.
    EXPECT_TRUE(opener.Open("https://example.org/a"));
  }
  EXPECT_TRUE(
      log->Contains(LogLevel::Warning, "could not open \"https://example.org/a\" (exit status 3)"));

  SystemUrlOpener missing((folder / "no-such-opener").string());
  EXPECT_FALSE(missing.Open("https://example.org/b"));
  EXPECT_TRUE(log->Contains(LogLevel::Error, "Could not start"));
}

}  // namespace
}  // namespace platform
