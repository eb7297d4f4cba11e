// Decoding 720p H.264 into engine textures, against the ffmpeg command decoding the same clip
// with one thread (`ffmpeg -threads 1 -i CLIP -f null -`), measured in the same benchmark: each
// reports its processor time a clip beside ffmpeg's and their ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <opencv2/imgproc.hpp>
#include <thread>
#include <vector>

#include "backends/media/ffmpeg_video_decoder.h"
#include "backends/media/numbered_clip.h"
#include "engine/engine.h"
#include "engine/video/video_player.h"
#include "support/curl_command.h"
#include "support/media_probe.h"
#include "support/processor_time.h"
#include "support/temporary_folder.h"

namespace {

constexpr int kFramesPerSecond = 30;

using testing_support::ProcessorSeconds;

constexpr int kFrames = 150;  // five seconds

// A 720p clip with detail and motion everywhere, so the decoder has real work.
const std::filesystem::path& Clip720p() {
  static testing_support::TemporaryFolder folder;
  static const std::filesystem::path file = [] {
    const auto path = folder / "720p.mp4";
    auto written = platform::WriteNumberedClip(
        path,
        {.width = 1280, .height = 720, .framesPerSecond = kFramesPerSecond, .frameCount = kFrames},
        [](cv::Mat& frame, int index) {
          cv::RNG rng(7);
          for (int i = 0; i < 60; ++i) {
            const cv::Point centre(
                rng.uniform(0, 1280) + static_cast<int>(rng.uniform(-6.0, 6.0) * index),
                rng.uniform(0, 720) + static_cast<int>(rng.uniform(-4.0, 4.0) * index));
            cv::circle(frame, centre, rng.uniform(10, 140),
                       {rng.uniform(0.0, 255.0), rng.uniform(0.0, 255.0), rng.uniform(0.0, 255.0)},
                       cv::FILLED, cv::LINE_AA);
          }
          cv::Mat grain(frame.size(), CV_8UC3);
          cv::RNG noise(static_cast<std::uint64_t>(index) + 1);
          noise.fill(grain, cv::RNG::NORMAL, cv::Scalar::all(0), cv::Scalar::all(6));
          frame += grain;
        });
    if (!written) std::fprintf(stderr, "cannot make the clip: %s\n", written.Error().c_str());
    return path;
  }();
  return file;
}

// Processor milliseconds the ffmpeg command takes to decode the clip, the median of three runs.
double FfmpegProcessorMsPerClip() {
  const std::string clip = Clip720p().string();
  std::vector<double> runs;
  for (int run = 0; run < 3; ++run) {
    const double before = ProcessorSeconds(RUSAGE_CHILDREN);
    if (!testing_support::RunAndRead({"ffmpeg", "-hide_banner", "-loglevel", "error", "-threads",
                                      "1", "-i", clip, "-f", "null", "-"}))
      return 0.0;
    runs.push_back((ProcessorSeconds(RUSAGE_CHILDREN) - before) * 1000.0);
  }
  std::sort(runs.begin(), runs.end());
  return runs[1];
}

// `players` players decode the clip into their own 1280 × 720 textures as fast as the decoders
// go: without skipping, each player's time waits for its next frame, and frames are ticked back
// to back. Every frame reaches its texture.
void PlayToTheEnd(benchmark::State& state, int players) {
  static platform::FfmpegVideoDecoder decoder;
  platform::Services services;
  services.videoDecoder = &decoder;
  long long shown = 0;
  const double processor = ProcessorSeconds(RUSAGE_SELF);
  for (auto _ : state) {
    engine::Engine engine(services);
    std::vector<engine::VideoPlayer*> all;
    int ended = 0;
    for (int i = 0; i < players; ++i) {
      auto& object = engine.CreateGameObject("screen");
      object.SetActive(false);
      auto* player = object.AddComponent<engine::VideoPlayer>();
      auto clip = std::make_shared<engine::VideoClip>();
      clip->name = "720p";
      clip->originalPath = Clip720p().string();
      player->clip = clip;
      player->skipOnDrop = false;
      player->audioOutputMode = engine::VideoAudioOutputMode::None;
      player->targetTexture = std::make_shared<engine::RenderTexture>(1280, 720, 0);
      player->loopPointReached.Add([&](engine::VideoPlayer*) { ++ended; });
      object.SetActive(true);
      all.push_back(player);
    }
    const auto start = std::chrono::steady_clock::now();
    while (ended < players) {
      engine.Tick(1.0 / kFramesPerSecond);
      std::this_thread::yield();
    }
    state.SetIterationTime(testing_support::MillisecondsSince(start) / 1000.0);
    for (auto* player : all) shown += player->targetTexture->updateCount();
  }
  const double ours = (ProcessorSeconds(RUSAGE_SELF) - processor) * 1000.0 /
                      static_cast<double>(state.iterations()) / players;
  const double ffmpeg = FfmpegProcessorMsPerClip();
  if (ffmpeg <= 0.0) return state.SkipWithError("ffmpeg failed");
  state.counters["cpu_ms_per_clip"] = ours;
  state.counters["ffmpeg_cpu_ms_per_clip"] = ffmpeg;
  state.counters["cpu_vs_ffmpeg"] = ours / ffmpeg;
  state.counters["frames_per_player"] =
      static_cast<double>(shown) / static_cast<double>(state.iterations()) / players;
  // Seconds of decoding per second of video: below 1, the players keep real time.
  state.counters["decode_per_play"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kFrames / kFramesPerSecond,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_PlayerDecode720pIntoTexture(benchmark::State& state) { PlayToTheEnd(state, 1); }
BENCHMARK(BM_PlayerDecode720pIntoTexture)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

void BM_FourPlayers720p(benchmark::State& state) { PlayToTheEnd(state, 4); }
BENCHMARK(BM_FourPlayers720p)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
