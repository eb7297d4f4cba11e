// Ten seconds of 720×1280 frames at 30 fps encoded to H.264 MP4, once by our encoder and, in the
// same run, by the ffmpeg command line from the same raw frames with the same settings; and what
// committing a frame costs the frame loop while a recording runs. Each reports its processor time
// a frame (every thread of ours, or the ffmpeg process) beside the wall time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "backends/capture/ffmpeg_mp4_recorder.h"
#include "support/media_probe.h"
#include "support/processor_time.h"
#include "support/temporary_folder.h"

namespace {

using testing_support::ProcessorSeconds;

// The frame maker, the settings for our encoder and the ffmpeg arguments all read these constants,
// so a size, rate or bit rate changed here changes for both encoders and the figures stay
// comparable.
constexpr int kWidth = 720;
constexpr int kHeight = 1280;
constexpr int kFrameRate = 30;
// 300 frames. Both encoders divide their processor time by this count times the iterations, 900
// frames for three runs.
constexpr int kFrames = 10 * kFrameRate;
constexpr int kBitRate = 4'000'000;

// A moving gradient with a moving square: enough change between frames to make the encoder work.
std::vector<std::uint8_t> MakeFrame(int index) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kWidth) * kHeight * 4);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      auto* p = &rgba[static_cast<std::size_t>((y * kWidth + x) * 4)];
      // The centre moves 7 pixels right and 11 down a frame and wraps on its own in each
      // direction: at index 102 it is at x 714, at index 103 it is back at x 1. Near an edge the
      // square is cut off, not carried over to the other side.
      const bool square =
          std::abs(x - (index * 7) % kWidth) < 80 && std::abs(y - (index * 11) % kHeight) < 80;
      // The cast keeps the low eight bits, so the ramp starts again every 256 pixels: at index 0,
      // x = 300 gives 44.
      p[0] = static_cast<std::uint8_t>(x + index * 3);
      p[1] = static_cast<std::uint8_t>(y / 5 + index);
      // Outside the square blue is at most 63, so the square at 255 keeps a hard edge against a
      // fine pattern.
      p[2] = square ? 255 : static_cast<std::uint8_t>((x ^ y) & 0x3f);
      p[3] = 255;
    }
  return rgba;
}

const std::vector<std::vector<std::uint8_t>>& Frames() {
  // Built by the first caller and then shared by the benchmarks. A frame takes 3,686,400 bytes, so
  // the set holds about 1.1 GB until the program ends; a longer clip or larger picture raises that
  // directly.
  static const auto frames = [] {
    std::vector<std::vector<std::uint8_t>> made;
    for (int i = 0; i < kFrames; ++i) made.push_back(MakeFrame(i));
    return made;
  }();
  return frames;
}

// Shared by the direct encoder run and the recorder run. The key frame interval of 2 has its
// counterpart in the ffmpeg command as 2 * kFrameRate, 60 frames, and the two must be changed
// together.
platform::Mp4RecorderSettings Settings(const std::filesystem::path& folder) {
  return {.width = kWidth,
          .height = kHeight,
          .frameRate = kFrameRate,
          .bitRate = kBitRate,
          .keyFrameInterval = 2,
          .folder = folder};
}

void BM_OurEncoder(benchmark::State& state) {
  // Fetched before the first processor reading, so that generating the pictures, if this call is
  // the one to do it, is not charged to the encoder.
  const auto& frames = Frames();
  testing_support::TemporaryFolder folder;
  // RUSAGE_SELF sums the threads of this process, which brings in encoding work done away from the
  // calling thread.
  const double processor = ProcessorSeconds(RUSAGE_SELF);
  for (auto _ : state) {
    // Every iteration opens a new writer on the same path, so creating the encoder and its file is
    // part of the measured time.
    auto encoder = platform::MediaFileWriter::Create(
        folder / "ours.mp4", platform::RecordingFileSettings(Settings(folder.path())));
    if (!encoder) return state.SkipWithError(encoder.Error().c_str());
    for (int i = 0; i < kFrames; ++i)
      if (auto done = encoder.Value()->AddFrameAt({.pixels = frames[static_cast<std::size_t>(i)],
                                                   .width = kWidth,
                                                   .height = kHeight,
                                                   .layout = platform::PixelLayout::Rgba},
                                                  i);
          !done)
        return state.SkipWithError(done.Error().c_str());
    // Finishing stays inside the timed loop, so work the encoder has put off until the end is
    // counted too. An error here or above leaves the benchmark at once, without a counter.
    if (auto done = encoder.Value()->Finish(); !done)
      return state.SkipWithError(done.Error().c_str());
  }
  state.counters["cpu_ms_per_frame"] = (ProcessorSeconds(RUSAGE_SELF) - processor) * 1000.0 /
                                       static_cast<double>(state.iterations() * kFrames);
}
BENCHMARK(BM_OurEncoder)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_FfmpegCommandLine(benchmark::State& state) {
  const auto& frames = Frames();
  testing_support::TemporaryFolder folder;
  {
    // The enclosing block closes the stream, and so flushes it, before ffmpeg opens the file.
    // Writing it also comes before the first processor reading.
    std::ofstream raw(folder / "frames.rgba", std::ios::binary);
    for (const auto& f : frames)
      raw.write(reinterpret_cast<const char*>(f.data()), static_cast<std::streamsize>(f.size()));
  }
  // Options ahead of -i describe the input, which has no header to give its size, layout or rate;
  // those after it apply to the output. That is why -pix_fmt stands here twice. -y lets the second
  // and third iterations overwrite the file of the first.
  const std::vector<std::string> command{"ffmpeg",
                                         "-v",
                                         "error",
                                         "-y",
                                         "-f",
                                         "rawvideo",
                                         "-pix_fmt",
                                         "rgba",
                                         "-s",
                                         std::to_string(kWidth) + "x" + std::to_string(kHeight),
                                         "-r",
                                         std::to_string(kFrameRate),
                                         "-i",
                                         (folder / "frames.rgba").string(),
                                         "-c:v",
                                         "libx264",
                                         "-preset",
                                         "veryfast",
                                         "-b:v",
                                         std::to_string(kBitRate),
                                         "-g",
                                         std::to_string(2 * kFrameRate),
                                         "-bf",
                                         "0",
                                         "-threads",
                                         "2",
                                         "-rc-lookahead",
                                         "0",
                                         "-pix_fmt",
                                         "yuv420p",
                                         (folder / "theirs.mp4").string()};
  // RUSAGE_CHILDREN takes in a child process once it has ended and been waited for. The difference
  // of two readings leaves out children that finished before this benchmark.
  const double processor = ProcessorSeconds(RUSAGE_CHILDREN);
  for (auto _ : state)
    if (!testing_support::RunAndRead(command)) return state.SkipWithError("ffmpeg failed");
  state.counters["cpu_ms_per_frame"] = (ProcessorSeconds(RUSAGE_CHILDREN) - processor) * 1000.0 /
                                       static_cast<double>(state.iterations() * kFrames);
}
// Wall time is asked for because the library's default measure, the processor time of the
// benchmark's own thread, would miss what the ffmpeg process does.
BENCHMARK(BM_FfmpegCommandLine)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// What the frame loop pays per frame for handing a rendered frame to a running recording.
void BM_CommitFrameWhileRecording(benchmark::State& state) {
  const auto& frames = Frames();
  testing_support::TemporaryFolder folder;
  platform::FfmpegMp4RecorderFactory factory;
  std::string error;
  // One recording serves every iteration. Creating it here keeps the opening cost out of the time
  // reported for a commit.
  auto recorder = factory.Create(Settings(folder.path()), nullptr, error);
  if (!recorder) return state.SkipWithError(error.c_str());
  // Zero point of the recording: each commit passes the nanoseconds elapsed since this moment, so
  // frame times follow the real pace of the loop.
  const auto started = std::chrono::steady_clock::now();
  const double processor = ProcessorSeconds(RUSAGE_SELF);
  int i = 0;
  for (auto _ : state) {
    const auto now = std::chrono::steady_clock::now() - started;
    // The index wraps after the 300 prepared frames, so more iterations would replay the clip. The
    // same counter is the divisor of the processor figure below.
    recorder->CommitFrame({frames[static_cast<std::size_t>(i++ % kFrames)], kWidth, kHeight},
                          std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
    // At 30 frames a second, as the frame loop would hand them over.
    state.PauseTiming();
    // Integer division makes this 33 ms. The pause hides the sleep from the reported time of a
    // commit, but not from the processor reading, which goes on counting work done by other
    // threads meanwhile.
    std::this_thread::sleep_for(std::chrono::milliseconds(1000 / kFrameRate));
    state.ResumeTiming();
  }
  recorder->Dispose();
  // The recording's whole extra cost: the commits and the encoder thread, file finished.
  state.counters["cpu_ms_per_frame"] =
      (ProcessorSeconds(RUSAGE_SELF) - processor) * 1000.0 / static_cast<double>(i);
}
// 150 commits with 33 ms between them make a recording of about five seconds.
BENCHMARK(BM_CommitFrameWhileRecording)->Unit(benchmark::kMicrosecond)->Iterations(150);

}  // namespace
