// `orvanta run --record FILE` end to end: the built orvanta's start-up recorded headless, the file
// read back by ffprobe; an interrupted run; the failures that keep a run from starting.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <cmath>
#include <future>
#include <thread>

#include "content_tree_fixture.h"
#include "orvanta_process.h"
#include "platform/storage/file_system.h"
#include "support/media_probe.h"
#include "support/test_web_server.h"

namespace app {
namespace {

using namespace testing_cli;

// "Recorded 1.23 s to FILE" as the run prints it; negative when it is not there.
double RecordedSeconds(const std::string& out) {
  // "Recorded " is nine characters long, so the number starts at `at + 9`, and std::stod stops
  // reading at the space after it: "Recorded 1.23 s to FILE" gives 1.23.
  const auto at = out.find("Recorded ");
  return at == std::string::npos ? -1 : std::stod(out.substr(at + 9));
}

// The duration is held as a string in the JSON, so the fallback must be a string too; a stream
// without one counts as -1 second.
double Duration(const nlohmann::json& stream) { return std::stod(stream.value("duration", "-1")); }

// Starts each test with a web server over the packed sample and supplies the arguments that the
// recorded runs share.
class RunRecordingTest : public testing_content::PackedSample {
 protected:
  // The base set-up comes first, then the server over its tree; RunArguments() reads the server's
  // address, so it may only be called after this.
  void SetUp() override {
    PackedSample::SetUp();
    server = std::make_unique<testing_support::TestWebServer>(tree());
  }
  // Leaves open when the run ends: each test appends its own limit, `--until-scene`, `--seconds`
  // or `--frames`.
  std::vector<std::string> RunArguments(const std::string& file) const {
    return {"run",      "--server", server->url(), "--data",  (folder / "data").string(),
            "--fps",    "30",       "--size",      "180x320", "--mute",
            "--record", file};
  }

  std::unique_ptr<testing_support::TestWebServer> server;
};

TEST_F(RunRecordingTest, TheStartUpIsRecordedWithItsSoundTrackAtTheScreensSizeAndRate) {
  const auto file = folder / "out" / "start-up.mp4";
  auto args = RunArguments(file.string());
  args.insert(args.end(), {"--until-scene", "Main"});
  const ProcessResult run = RunOrvanta(args);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // A missing "Recorded" line reads as -1, so this check also catches a run that printed none.
  const double recorded = RecordedSeconds(run.out);
  ASSERT_GT(recorded, 0) << run.out;

  const auto probe = testing_support::ProbeMedia(file);
  ASSERT_TRUE(probe) << "no readable MP4 at " << file;
  const nlohmann::json* video = testing_support::FindStream(*probe, "video");
  const nlohmann::json* audio = testing_support::FindStream(*probe, "audio");
  ASSERT_TRUE(video && audio) << probe->dump();
  EXPECT_EQ((*video)["codec_name"], "h264");
  EXPECT_EQ((*video)["width"], 180);
  EXPECT_EQ((*video)["height"], 320);
  EXPECT_EQ((*video)["r_frame_rate"], "30/1");
  EXPECT_EQ((*audio)["codec_name"], "aac");
  // No scene of the start-up has a listener: its sound track is silence, as long as the picture.
  EXPECT_NEAR(Duration(*video), recorded, 1.0 / 30);
  // The tolerance is one frame at 30 frames a second, about 0.033 s.
  EXPECT_NEAR(Duration(*audio), recorded, 1.0 / 30);
  // The finished file must be the only entry in the folder, so a partial file that stayed there
  // would fail here.
  for (const auto& entry : std::filesystem::directory_iterator(folder / "out"))
    EXPECT_EQ(entry.path(), file) << "left behind: " << entry.path();
}

TEST_F(RunRecordingTest, AnInterruptedRunStillLeavesAPlayableFile) {
  const auto file = folder / "interrupted.mp4";
  auto args = RunArguments(file.string());
  args.insert(args.end(), {"--seconds", "60"});
  // RunProgram takes the whole command line, so the program's own path goes first. It is called
  // directly here because the test needs the process id to send a signal.
  std::vector<std::string> argv = {OrvantaBinary().string()};
  argv.insert(argv.end(), args.begin(), args.end());
  // Written on the thread that runs the program and read on this one, hence atomic; it stays 0
  // until a process id is stored.
  std::atomic<pid_t> pid{0};
  // RunProgram returns only with the program's result, so it needs a thread of its own. Without
  // std::launch::async the call could be put off until run.get(), and the wait below would find no
  // recording.
  std::future<ProcessResult> run = std::async(
      std::launch::async, [&] { return RunProgram(argv, std::chrono::seconds(60), &pid); });
  // The run's recording has begun once its partial file is there.
  const auto started = std::chrono::steady_clock::now();
  const auto partial = folder / "Recording_1.mp4.part";
  // Polls every 20 ms and gives up after 30 s, well before the 60 s that the run itself is
  // allowed.
  while (!std::filesystem::exists(partial) &&
         std::chrono::steady_clock::now() - started < std::chrono::seconds(30))
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_TRUE(std::filesystem::exists(partial));
  // Gives the recording two seconds of material, so that the file has something to play after the
  // signal.
  std::this_thread::sleep_for(std::chrono::seconds(2));
  // A process id of 0 would make kill() signal the test's own process group, so it must be ruled
  // out first.
  ASSERT_GT(pid.load(), 0);
  ::kill(pid.load(), SIGTERM);
  const ProcessResult result = run.get();
  // The shell's convention for a program ended by a signal: 128 + 15 = 143 for SIGTERM.
  EXPECT_EQ(result.exitCode, 128 + SIGTERM) << result.err;
  EXPECT_NE(result.err.find("stopped by signal"), std::string::npos) << result.err;
  const auto probe = testing_support::ProbeMedia(file);
  ASSERT_TRUE(probe) << "no readable MP4 after the interruption";
  const nlohmann::json* video = testing_support::FindStream(*probe, "video");
  ASSERT_TRUE(video);
  EXPECT_NEAR(Duration(*video), RecordedSeconds(result.out), 1.0 / 30);
  // The partial file must be gone once the run has closed the recording under its final name.
  EXPECT_FALSE(std::filesystem::exists(partial));
}

TEST_F(RunRecordingTest, ARecordingThatCannotBeWrittenKeepsTheRunFromStarting) {
  struct Case {
    const char* name;
    std::filesystem::path file;
    std::string message;
  };
  // Each obstacle exists before the run: a folder under the recording's name, a plain file used as
  // a parent folder, a FIFO, and a link to that plain file.
  std::filesystem::create_directories(folder / "a-folder.mp4");
  ASSERT_TRUE(platform::WriteTextFile(folder / "plain", "not a folder"));
  ASSERT_EQ(::mkfifo((folder / "pipe.mp4").c_str(), 0600), 0);
  std::filesystem::create_symlink(folder / "plain", folder / "link.mp4");
  const std::vector<Case> cases = {
      {"a FIFO", folder / "pipe.mp4",
       "cannot record to " + (folder / "pipe.mp4").string() + ": it is a FIFO, not a file"},
      {"a symbolic link", folder / "link.mp4",
       "cannot record to " + (folder / "link.mp4").string() +
           ": it is a symbolic link, not a file"},
      {"a folder", folder / "a-folder.mp4",
       "cannot record to " + (folder / "a-folder.mp4").string() + ": it is a folder"},
      {"below a file", folder / "plain" / "x.mp4",
       "cannot record to " + (folder / "plain" / "x.mp4").string() +
           ": cannot create the recording folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto args = RunArguments(c.file.string());
    // Three frames keep the run short should it start after all; the expected result is exit code
    // 2 with the reason on the error output.
    args.insert(args.end(), {"--frames", "3"});
    const ProcessResult run = RunOrvanta(args);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
  EXPECT_TRUE(std::filesystem::is_fifo(folder / "pipe.mp4")) << "left as it was";
  EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.mp4"));
  // The link points at this file, so unchanged text shows that nothing was written through the
  // link.
  EXPECT_EQ(platform::ReadTextFile(folder / "plain").Value(), "not a folder");
}

}  // namespace
}  // namespace app
