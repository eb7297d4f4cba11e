/*
 * Runs the pack, check and serve commands in process and judges them by their exit codes and their
 * printed output. One test packs the sample, serves the tree from a ContentServer and checks it
 * twice, the second time after a picture was deleted under the running server. The other runs the
 * serve command on a second thread, asks it for a file over HTTP until it answers, and ends it
 * with a signal.
 */
#include "app/content_commands.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "app/content_tools/content_server.h"
#include "backends/web/curl_web_service.h"
#include "content_tree_fixture.h"

namespace app {
namespace {

using namespace testing_content;

// Binding to port 0 lets the system pick an unused port, which getsockname then reads back. The
// number is not reserved once the socket is closed.
int FreePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  ::close(fd);
  return ntohs(address.sin_port);
}

// Makes a blocking call of the asynchronous request: polls about once a millisecond until it is
// done.
long Status(platform::CurlWebService& web, const std::string& url) {
  auto request = web.Get(url);
  while (!request->isDone()) {
    web.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return request->responseCode();
}

TEST(ContentCommandsTest, PackThenCheckTheSample) {
  testing_support::TemporaryFolder folder;
  testing::internal::CaptureStdout();
  EXPECT_EQ(PackCommand(SampleAuthoringFolder(), folder / "tree", ShippedAssetsFolder()), 0);
  ContentServer server(folder / "tree", 0);
  EXPECT_EQ(CheckCommand(server.url(), ShippedAssetsFolder(), false, {}), 0);
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_NE(printed.find("no problems found"), std::string::npos) << printed;

  // The same server goes on serving the folder, so the second check meets the gap without packing
  // again.
  std::filesystem::remove(folder / "tree/Images/Targets/Magazine/recipe.jpg");
  testing::internal::CaptureStdout();
  EXPECT_EQ(CheckCommand(server.url(), ShippedAssetsFolder(), false, {}), 1);
  const std::string problems = testing::internal::GetCapturedStdout();
  EXPECT_NE(problems.find("picture \"Images/Targets/Magazine/recipe.jpg\" is missing"),
            std::string::npos)
      << problems;
  EXPECT_NE(problems.find("1 problem\n"), std::string::npos) << problems;
}

TEST(ContentCommandsTest, ServeRunsUntilItIsSignalled) {
  testing_support::TemporaryFolder folder;
  ASSERT_TRUE(platform::WriteTextFile(folder / "InitFile.json", "{}"));
  const int port = FreePort();
  int status = -1;
  testing::internal::CaptureStdout();
  std::thread serving([&] { status = ServeCommand(folder.path(), port); });
  platform::CurlWebService web;
  const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/InitFile.json";
  // The thread may not be listening yet, so up to 200 tries are made, 10 ms apart.
  for (int i = 0; i < 200 && Status(web, url) != 200; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(Status(web, url), 200);
  // The command waits for the signal on its own thread, where it is blocked.
  pthread_kill(serving.native_handle(), SIGTERM);
  // The join comes before status is read, as the other thread writes it.
  serving.join();
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(status, 0);
  EXPECT_NE(printed.find("Serving"), std::string::npos) << printed;
  EXPECT_NE(Status(web, url), 200);
}

}  // namespace
}  // namespace app
