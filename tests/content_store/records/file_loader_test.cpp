/*
 * Runs FileLoader's download routine to its end and checks what it leaves in the loader, on disk
 * and in the log. Most tests publish a file on a local test server with Serve, sometimes set a
 * fault for its path, and then drive the routine with Run. The last two use a scripted web service
 * or none at all, so that frames alone decide the outcome. A true result from Run or RunToEnd says
 * only that the routine ended; whether the load worked is read from isLoaded, GetFile and error.
 */
#include "content_store/records/file_loader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content_server_world.h"
#include "logged_line.h"
#include "support/fake_web_service.h"

namespace Orvanta::SceneManagement {
namespace {

using platform::Bytes;

Bytes BytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

class FileLoaderTest : public records_test::ContentServerWorld {
 protected:
  // A failed read comes back as its error in angle brackets, so that a comparison with the
  // expected text fails and prints the reason.
  std::string ReadStored(const std::filesystem::path& file) {
    const auto text = platform::ReadTextFile(file);
    return text ? text.Value() : "<" + text.Error() + ">";
  }
};

TEST_F(FileLoaderTest, DownloadsUnderTheRootAndKeepsACopyInAFolderItCreates) {
  Serve("Targets/cover.jpg", std::string("jpeg bytes"));
  const std::filesystem::path local = storage / "Targets/deep/cover.jpg";  // "deep" is missing

  FileLoader loader(&web);
  // The root ends in a slash and the path starts with one. The single GET counted below for
  // /Targets/cover.jpg shows that the two are joined with one slash.
  ASSERT_TRUE(Run(loader.DownloadFileCoroutine(server.url() + "/", "/Targets/cover.jpg", local)));
  ASSERT_TRUE(loader.isLoaded) << loader.error;
  EXPECT_EQ(loader.error, "");
  ASSERT_NE(loader.GetFile(), nullptr);
  EXPECT_EQ(*loader.GetFile(), BytesOf("jpeg bytes"));
  EXPECT_EQ(ReadStored(local), "jpeg bytes");
  EXPECT_EQ(server.RequestCount("/Targets/cover.jpg", "GET"), 1u);
}

TEST_F(FileLoaderTest, NamesWithSpacesAndHashesAreFetched) {
  Serve("Targets/my cover#1.jpg", std::string("jpeg bytes"));
  const std::filesystem::path local = storage / "Targets/my cover#1.jpg";
  FileLoader loader(&web);
  // The '#' has to be escaped in the address, since a bare one starts a fragment and would cut the
  // path off after "my cover". The name on disk keeps both characters as they are.
  ASSERT_TRUE(Run(loader.DownloadFileCoroutine(server.url(), "Targets/my cover#1.jpg", local)));
  ASSERT_TRUE(loader.isLoaded) << loader.error;
  EXPECT_EQ(ReadStored(local), "jpeg bytes");
}

TEST_F(FileLoaderTest, AStoredCopyIsTakenWithoutAskingTheServer) {
  const std::filesystem::path local = storage / "Targets/cover.jpg";
  ASSERT_TRUE(platform::CreateFolder(local.parent_path()));
  ASSERT_TRUE(platform::WriteTextFile(local, "stored, whatever the server has"));
  Serve("Targets/cover.jpg", std::string("newer bytes"));
  // The server holds other bytes and would drop the connection as well, so a load that succeeds
  // with the stored text can only have read the disk.
  server.SetFault("/Targets/cover.jpg", testing_support::Fault::Drop());

  FileLoader loader(&web);
  ASSERT_TRUE(Run(loader.DownloadFileCoroutine(server.url(), "Targets/cover.jpg", local)));
  ASSERT_TRUE(loader.isLoaded) << loader.error;
  ASSERT_NE(loader.GetFile(), nullptr);
  EXPECT_EQ(*loader.GetFile(), BytesOf("stored, whatever the server has"));
  EXPECT_EQ(server.RequestCount("/Targets/cover.jpg"), 0u);

  // A loader that holds its file does not download again.
  ASSERT_TRUE(Run(loader.DownloadFileCoroutine(server.url("/Targets/cover.jpg"), "")));
  // This second call passes no local path, so the stored copy cannot be what kept the count at
  // zero; the bytes already in the loader did.
  EXPECT_EQ(server.RequestCount("/Targets/cover.jpg"), 0u);
}

TEST_F(FileLoaderTest, WithoutALocalPathTheBytesStayInMemory) {
  Serve("Videos/clip.mp4", std::string("video"));
  FileLoader loader(&web);
  ASSERT_TRUE(Run(loader.DownloadFileCoroutine(server.url("/Videos/clip.mp4"), "")));
  ASSERT_TRUE(loader.isLoaded) << loader.error;
  EXPECT_EQ(*loader.GetFile(), BytesOf("video"));
  // An empty local path means that no copy is kept: the bytes are reachable through GetFile only,
  // and the storage folder stays untouched.
  EXPECT_TRUE(storage.IsEmpty());
}

TEST_F(FileLoaderTest, AFailedTransferLeavesItsErrorAndWritesNothing) {
  struct Case {
    const char* name;
    testing_support::Fault fault;
    // A fragment the loader's error must contain. An empty one is found in every string, so for
    // those cases the check that the error is not empty carries the test.
    const char* errorPart;
  };
  // The body has to be longer than the 100 bytes after which the last case cuts the transfer, so
  // that 4900 of the 5000 bytes are missing there.
  Serve("Targets/cover.jpg", std::string(5000, 'x'));
  for (const Case& c : {Case{"missing", testing_support::Fault::Status(404), "404"},
                        Case{"server error", testing_support::Fault::Status(500), "500"},
                        Case{"dropped", testing_support::Fault::Drop(), ""},
                        Case{"cut short", testing_support::Fault::CutAfter(100), ""}}) {
    SCOPED_TRACE(c.name);
    server.SetFault("/Targets/cover.jpg", c.fault);
    // The log is emptied and the loader made anew in each round, so that a line or an error from
    // the case before cannot satisfy the checks.
    log->Clear();
    const std::filesystem::path local = storage / "Targets/cover.jpg";

    FileLoader loader(&web);
    ASSERT_TRUE(Run(loader.DownloadFileCoroutine(server.url(), "Targets/cover.jpg", local)));
    EXPECT_FALSE(loader.isLoaded);
    EXPECT_EQ(loader.GetFile(), nullptr);
    ASSERT_FALSE(loader.error.empty());
    EXPECT_NE(loader.error.find(c.errorPart), std::string::npos) << loader.error;
    // The line names only the last segment of the path and ends with the same text that the loader
    // keeps in error.
    EXPECT_TRUE(records_test::LoggedLine(
        *log, platform::LogLevel::Error,
        "Encountered an error while downloading filecover.jpg: " + loader.error));
    // No partial file may stay behind, because a later load would take it for a stored copy and
    // never ask the server.
    EXPECT_FALSE(platform::FileExists(local));
  }
}

// A caller that expects the file on disk must learn that it is not there.
TEST_F(FileLoaderTest, ACopyThatCannotBeWrittenFailsTheLoadNamingThePath) {
  Serve("Targets/cover.jpg", std::string("jpeg bytes"));
  // Two different obstacles are set up: a plain file where the parent folder would have to be, and
  // a folder that occupies the path of the file itself.
  ASSERT_TRUE(platform::WriteTextFile(storage / "blocker", "a file where a folder should be"));
  ASSERT_TRUE(platform::CreateFolder(storage / "Targets/cover.jpg"));
  for (const std::filesystem::path& local :
       {storage / "blocker/cover.jpg", storage / "Targets/cover.jpg"}) {
    SCOPED_TRACE(local.string());
    log->Clear();
    FileLoader loader(&web);
    ASSERT_TRUE(Run(loader.DownloadFileCoroutine(server.url(), "Targets/cover.jpg", local)));
    EXPECT_FALSE(loader.isLoaded);
    // The server sets no fault here, so the bytes can be fetched; they are still withheld once the
    // copy fails, and a caller never sees a half-successful load.
    EXPECT_EQ(loader.GetFile(), nullptr);
    EXPECT_NE(loader.error.find(local.string()), std::string::npos) << loader.error;
    EXPECT_TRUE(records_test::LoggedLine(
        *log, platform::LogLevel::Error,
        "Encountered an error while downloading filecover.jpg: " + loader.error));
  }
}

TEST_F(FileLoaderTest, AnEmptyAddressWithoutAStoredCopyEndsAtOnce) {
  FileLoader loader(&web);
  // With a limit of 0 frames RunToEnd never ticks, so it is true only if the routine ended inside
  // Start, before any wait.
  ASSERT_TRUE(runner.RunToEnd(loader.DownloadFileCoroutine("", storage / "nothing.png"), 0));
  EXPECT_FALSE(loader.isLoaded);
  // This outcome is neither loaded nor an error. A caller that looks only at error would take it
  // for success and has to ask isLoaded.
  EXPECT_EQ(loader.error, "");
  EXPECT_TRUE(log->Records().empty());
}

TEST_F(FileLoaderTest, DiagnosticLinesNameTheAddressAndTheFile) {
  SceneUtilities::debugEnabled = true;
  Serve("Images/module.png", std::string("png"));
  FileLoader loader(&web);
  ASSERT_TRUE(Run(loader.DownloadFileCoroutine(server.url(), "Images/module.png", "")));
  using records_test::LoggedLine;
  // The first line carries the full joined address, the second only the file name, module.png
  // without its folder.
  EXPECT_TRUE(LoggedLine(*log, platform::LogLevel::Info,
                         "File Download Path: " + server.url("/Images/module.png")));
  EXPECT_TRUE(LoggedLine(*log, platform::LogLevel::Info,
                         "Sending Web Download Request for file:module.png"));
}

// Scripted answers, so that the frames alone decide how far the transfer has come.
TEST(FileLoaderScriptedTest, ReportsTheProgressOfTheTransfer) {
  platform::FakeWebService web;
  // Three delayed polls yield the three steps expected below, 1/4, 2/4 and 3/4. The finished
  // transfer is not reported as 1; isLoaded tells of it.
  web.SetResponse("http://content.test/big.bin", {.body = std::string(400, 'b'), .delayPolls = 3});
  engine::Engine engine{{.web = &web}};
  records_test::RoutineRunner runner(engine);

  std::vector<float> reported;
  FileLoader loader(&web);
  ASSERT_TRUE(runner.RunToEnd(loader.DownloadFileCoroutine(
      "http://content.test", "big.bin", "", [&](float percent) { reported.push_back(percent); })));
  EXPECT_TRUE(loader.isLoaded);
  // Exact comparison of floats works here because quarters have an exact binary form.
  EXPECT_EQ(reported, (std::vector<float>{0.25f, 0.5f, 0.75f}));
  EXPECT_EQ(web.RequestCount("http://content.test/big.bin"), 1u);
}

TEST(FileLoaderScriptedTest, WithoutAWebServiceTheDownloadFails) {
  auto log = std::make_shared<platform::CaptureLogSink>();
  platform::ScopedLogSink guard(log);
  engine::Engine engine;
  records_test::RoutineRunner runner(engine);
  FileLoader loader(nullptr);
  // As with the empty address the routine ends without a single frame, but a missing service
  // counts as a failure: it sets error and writes the log line.
  ASSERT_TRUE(runner.RunToEnd(loader.DownloadFileCoroutine("http://content.test/a.png", ""), 0));
  EXPECT_FALSE(loader.isLoaded);
  EXPECT_EQ(loader.error, "no web service");
  EXPECT_TRUE(
      records_test::LoggedLine(*log, platform::LogLevel::Error,
                               "Encountered an error while downloading filea.png: no web service"));
}

}  // namespace
}  // namespace Orvanta::SceneManagement
