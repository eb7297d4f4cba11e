#include "app/run_command.h"

#include <fmt/format.h>

#include <chrono>
#include <iostream>
#include <memory>

#include "app/all_types.h"
#include "app/frame_pacer.h"
#include "app/host_platform.h"
#include "app/scene_catalog.h"
#include "engine/engine.h"
#include "platform/json_lines_log_sink.h"
#include "platform/log.h"
#include "platform/terminal_log_sink.h"

namespace app {
namespace {

std::optional<platform::NetworkReachability> Reachability(const RunOptions& options) {
  if (options.offline) return platform::NetworkReachability::NotReachable;
  return std::nullopt;
}

}  // namespace

int RunApplication(const RunOptions& options) {
  platform::ScopedLogSink terminal(std::make_shared<platform::TerminalLogSink>());
  std::unique_ptr<platform::ScopedLogSink> jsonLog;
  if (!options.logJson.empty())
    jsonLog = std::make_unique<platform::ScopedLogSink>(
        std::make_shared<platform::JsonLinesLogSink>(options.logJson));

  SceneCatalog catalog = SceneCatalog::Read(options.scenesDir);
  if (!catalog.error.empty()) {
    std::cerr << "orvanta run: " << catalog.error << "\n";
    return 2;
  }
  const std::string firstScene = options.scene.empty() ? catalog.names.front() : options.scene;

  HostPlatform host({options.dataDir, options.assetsDir, options.applicationVersion,
                     Reachability(options)});
  if (!host.error().empty()) {
    std::cerr << "orvanta run: " << host.error() << "\n";
    return 2;
  }

  RegisterAllTypes();
  engine::Engine engine(host.services());
  engine.time().SetTargetFrameRate(options.fps);
  const auto started = std::chrono::steady_clock::now();
  engine.time().SetRealtimeClock([started] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  });
  catalog.RegisterWith(engine, options.scenesDir);

  bool reachedScene = false;
  engine.scenes().sceneLoaded.Add([&](engine::Scene& scene) {
    platform::Log::Info("Scene loaded: " + scene.name());
    if (scene.name() == options.untilScene) reachedScene = true;
  });
  if (std::string error = engine.scenes().LoadSceneNow(firstScene); !error.empty()) {
    std::cerr << "orvanta run: scene '" << firstScene << "' failed to load: " << error << "\n";
    return 1;
  }

  // With nothing else asked, a run ends after ten seconds; --until-scene gives up after a minute.
  const double limit = options.seconds.value_or(options.untilScene.empty() ? 10.0 : 60.0);
  FramePacer pacer(options.fps > 0 ? options.fps : 60);
  long long frames = 0;
  while (!engine.application().quitRequested() && !reachedScene) {
    if (options.frames && frames >= *options.frames) break;
    if (!options.frames && engine.time().time() >= limit) break;
    engine.Tick(pacer.stepSeconds());
    ++frames;
    pacer.WaitForNextFrame();
  }

  std::cout << fmt::format("Ran {} frames ({:.2f} s); active scene: {}\n", frames,
                           engine.time().time(), engine.scenes().GetActiveScene().name());
  if (!options.untilScene.empty() && !reachedScene) {
    std::cerr << fmt::format("orvanta run: scene '{}' was never loaded\n", options.untilScene);
    return 1;
  }
  return 0;
}

}  // namespace app
