/*
 * Carries out one run of the application from parsed options to process exit status. Set-up goes
 * in dependency order: logs, scene catalogue, content server, host services, graphics, engine,
 * then the optional script and recording, and a failure there returns early with a message. The
 * frame loop then prepares the script, the frame writer and the recording before it ticks the
 * engine. After the loop the output files are finished and the settings saved before the outcome
 * is turned into a status.
 */
#include "app/run_command.h"

#include <fmt/format.h>

#include <chrono>
#include <iostream>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>

#include "app/all_types.h"
#include "app/exit_status.h"
#include "app/frame_pacer.h"
#include "app/frame_recorder.h"
#include "app/host_platform.h"
#include "app/pace_watch.h"
#include "app/run_graphics.h"
#include "app/run_recording.h"
#include "app/sample_server.h"
#include "app/scene_catalog.h"
#include "app/script/camera_switch.h"
#include "app/script/render_frame_reader.h"
#include "app/script/script_player.h"
#include "app/stop_signals.h"
#include "app/window_input.h"
#include "content_store/records/scene_utilities.h"
#include "engine/engine.h"
#include "platform/json_lines_log_sink.h"
#include "platform/log.h"
#include "platform/store/settings_store.h"
#include "platform/terminal_log_sink.h"
#include "platform/tracking/camera_device.h"
#include "tracking/ar_engine/ar_engine.h"

namespace app {
namespace {

using Orvanta::SceneManagement::SceneUtilities;

// Prints to stderr and hands the status back, so that a caller can report and leave in one return
// statement.
int Fail(int status, std::string_view message) {
  std::cerr << "orvanta run: " << message << "\n";
  return status;
}

// A server on this machine is reachable whatever the network interfaces say.
bool IsLoopbackServer(std::string_view url) {
  if (const auto scheme = url.find("://"); scheme != std::string_view::npos)
    url.remove_prefix(scheme + 3);
  // An IPv6 host contains colons itself, so it is cut after its closing bracket: "[::1]:80" gives
  // "[::1]". Without a closing bracket, npos + 1 wraps to 0 and the host is empty, which counts as
  // not loopback.
  const std::string_view host = url.starts_with('[') ? url.substr(0, url.find(']') + 1)
                                                     : url.substr(0, url.find_first_of(":/"));
  return host == "localhost" || host == "[::1]" || host.starts_with("127.");
}

// The reachability to force on the host, or nullopt to force none. The offline option is tested
// first, so it wins even when the server is on this machine.
std::optional<platform::NetworkReachability> Reachability(const RunOptions& options,
                                                          std::string_view server) {
  if (options.offline) return platform::NetworkReachability::NotReachable;
  if (IsLoopbackServer(server)) return platform::NetworkReachability::ReachableViaLocalAreaNetwork;
  return std::nullopt;
}

platform::WebSettings WebSettingsFor(const RunOptions& options) {
  platform::WebSettings settings;
  // The cast drops any fraction: 2.5 becomes 2 seconds.
  settings.stallTimeout = std::chrono::seconds(static_cast<long long>(options.stallTimeoutSeconds));
  settings.caFile = options.caFile;
  return settings;
}

}  // namespace

// The locals are destroyed in reverse order on every return, early ones included, so the order of
// declaration matters: the script and the recording go before the engine they refer to, and the
// engine goes before the cameras, graphics, host and sample server.
int RunApplication(const RunOptions& options) {
  platform::ScopedLogSink terminal(
      std::make_shared<platform::TerminalLogSink>(std::cerr, options.verbosity));
  std::unique_ptr<platform::ScopedLogSink> jsonLog;
  if (!options.logJson.empty())
    jsonLog = std::make_unique<platform::ScopedLogSink>(
        std::make_shared<platform::JsonLinesLogSink>(options.logJson));

  SceneCatalog catalog = SceneCatalog::Read(options.scenesDir);
  if (!catalog.error.empty()) return Fail(exit_status::kCannotStart, catalog.error);
  // The first name is taken without a check, so a catalogue read without an error must hold at
  // least one scene.
  const std::string firstScene = options.scene.empty() ? catalog.names.front() : options.scene;

  std::optional<platform::SystemLanguage> language;
  if (options.language) {
    language = platform::SystemLanguageFromName(*options.language);
    if (!language)
      return Fail(exit_status::kCannotStart,
                  fmt::format("unknown language '{}' (a name such as English or German)",
                              *options.language));
  }

  RegisterAllTypes();
  // Stays null when a server was given. Otherwise it must live as long as the run, because the
  // content is served only while this object exists.
  std::unique_ptr<SampleServer> sample;
  if (!options.server) {
    sample = std::make_unique<SampleServer>(options.sampleDir, options.assetsDir);
    if (!sample->error().empty())
      return Fail(exit_status::kCannotStart,
                  "the sample content cannot be served:\n" + sample->error());
    platform::Log::Info("Serving the sample content at " + sample->url());
  }
  const std::string server = options.server ? *options.server : sample->url();

  std::optional<platform::CameraCalibration> calibration;
  // A calibration file that cannot be read ends the run instead of falling back to the pinhole of
  // cameraFov.
  if (!options.cameraCalibration.empty()) {
    auto read = platform::ReadCameraCalibration(options.cameraCalibration);
    if (!read) return Fail(exit_status::kCannotStart, read.Error());
    calibration = std::move(read).Value();
  }
  // Used twice, for the host's first camera and for each one CameraSwitch opens later, so a
  // switched-to source keeps the same pacing and calibration. Either cameraStepped or unpaced is
  // enough to step the camera.
  const platform::CameraSourceOptions cameraOptions{
      .pacing = options.cameraStepped || options.unpaced ? platform::CameraPacing::Stepped
                                                         : platform::CameraPacing::RealTime,
      .verticalFov = options.cameraFov,
      .truthFile = options.cameraTruth,
      .calibration = std::move(calibration)};
  HostPlatform host({.dataDir = options.dataDir,
                     .cacheDir = options.cacheDir,
                     .assetsDir = options.assetsDir,
                     .applicationVersion = options.applicationVersion,
                     .forcedReachability = Reachability(options, server),
                     .forcedLanguage = language,
                     .web = WebSettingsFor(options),
                     .camera = options.camera,
                     .cameraOptions = cameraOptions,
                     .tracker = options.tracker,
                     .inlineTracking = options.unpaced,
                     .deniedPermissions = options.deniedPermissions,
                     .galleryDir = options.galleryDir,
                     .microphoneFile = options.microphoneFile,
                     .systemMicrophones = options.window,
                     .mute = options.mute});
  if (!host.error().empty()) return Fail(exit_status::kCannotStart, host.error());

  // A missing settings object is logged; the server and the debug flag of the run still hold.
  SceneUtilities::InitializeOnLoad(options.assetsDir);
  // Without the debug option no value is passed, rather than false, so the run asks only to turn
  // the diagnostics on and never to turn them off.
  SceneUtilities::ApplyOverrides(server, options.debug ? std::optional<bool>(true) : std::nullopt);

  RunGraphics graphics(options.window, options.width, options.height);
  const bool framesWanted =
      !options.screenshot.empty() || !options.framesOut.empty() || !options.record.empty();
  // A missing device is fatal only when a window or some picture output was asked for. Any other
  // run goes on with a null graphics service.
  if (!graphics.device()) {
    if (options.window || framesWanted)
      return Fail(exit_status::kCannotStart, "no graphics device: " + graphics.error());
    platform::Log::Warning("Frames are not drawn: " + graphics.error());
  }
  if (!options.framesOut.empty()) {
    std::error_code ec;
    // A folder that already exists is not an error here.
    std::filesystem::create_directories(options.framesOut, ec);
    if (ec)
      return Fail(exit_status::kCannotStart, fmt::format("cannot create the frames folder {}: {}",
                                                         options.framesOut.string(), ec.message()));
  }
  // A copy, so the graphics device set next is seen by the engine but not by host.services(),
  // which is still read below for the camera and the settings.
  platform::Services services = host.services();
  services.graphics = graphics.device();

  // Before the engine, which points at the camera switched to until it is gone.
  CameraSwitch cameras(cameraOptions);
  engine::Engine engine(services);
  // The size is set before the recording is made, since RunRecording reads the screen's size in
  // its constructor.
  ResizeScreen(engine.screen(), options.width, options.height);
  FrameRecorder recorder(options, *services.imageCodec, engine.system<engine::RenderSystem>());
  engine.time().SetTargetFrameRate(options.fps);
  // Unpaced, the real-time reading is the frames' time too.
  if (!options.unpaced) {
    // Captured by value, so the clock counts from here and the loading of the first scene is part
    // of its time.
    const auto started = std::chrono::steady_clock::now();
    engine.time().SetRealtimeClock([started] {
      return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    });
  }
  catalog.RegisterWith(engine, options.scenesDir);
  // The AR engine runs from the first frame, so the camera's frames flow whether or not a scene
  // tracks anything yet.
  engine.system<tracking::ArEngine>();
  if (!options.otherCameras.empty()) {
    std::vector<std::string> sources{options.camera};
    sources.insert(sources.end(), options.otherCameras.begin(), options.otherCameras.end());
    // The engine and the cameras are held by reference and the list by value. The lambda is
    // mutable because `at` keeps the place in the list between calls.
    engine.system<tracking::ArEngine>().otherCameraSwitch = [&engine, &cameras, sources,
                                                             at = std::size_t{0}]() mutable {
      // With three sources the turns go 1, 2, 0, 1. `at` moves only after a successful switch, so
      // a source that failed is tried again next time.
      const std::size_t next = (at + 1) % sources.size();
      std::string error = cameras.SwitchTo(engine.system<tracking::ArEngine>(), sources[next]);
      if (error.empty()) at = next;
      return error;
    };
  }
  if (const platform::CameraDevice* camera = host.services().camera) {
    const platform::CameraIntrinsics intrinsics = camera->Intrinsics();
    platform::Log::Info(fmt::format("AR camera: {}, {}x{}, vertical field of view {:.1f} degrees",
                                    camera->Name(), intrinsics.width, intrinsics.height,
                                    intrinsics.VerticalFieldOfView()));
  }
  // Made before the first scene loads, so that its checks see every line of the run.
  RenderFrameReader scriptFrames(engine.system<engine::RenderSystem>());
  std::unique_ptr<ScriptPlayer> script;
  if (!options.script.empty()) {
    auto loaded =
        LoadScriptPlayer(options.script, engine,
                         {.frames = &scriptFrames, .switchCamera = [&](const std::string& source) {
                            return cameras.SwitchTo(engine.system<tracking::ArEngine>(), source);
                          }});
    if (!loaded) return Fail(exit_status::kCannotStart, loaded.Error());
    script = std::move(loaded).Value();
  }

  // Recorded from the first frame on, start-up included.
  std::unique_ptr<RunRecording> recording;
  if (!options.record.empty()) {
    // The frame rate is capped at 60: a run at 120 is recorded at 60, one at 30 stays at 30.
    recording = std::make_unique<RunRecording>(
        engine, *services.recorders, options.record,
        options.window ? RunRecording::Clock::RealTime : RunRecording::Clock::FrameTime,
        std::min(options.fps, 60));
    if (!recording->error().empty()) return Fail(exit_status::kCannotStart, recording->error());
  }
  const StopSignals stopSignals;

  bool reachedScene = false;
  // Added before the first load, so that the first scene can itself be the one waited for.
  engine.scenes().sceneLoaded.Add([&](engine::Scene& scene) {
    platform::Log::Info("Scene loaded: " + scene.name());
    if (scene.name() == options.untilScene) reachedScene = true;
  });
  if (std::string error = engine.scenes().LoadSceneNow(firstScene); !error.empty())
    return Fail(exit_status::kFailed,
                fmt::format("scene '{}' failed to load: {}", firstScene, error));

  // With nothing else asked, a run ends after ten seconds (a window's when it is closed, a
  // script's after five minutes); --until-scene gives up after a minute.
  const bool untilClosed =
      options.window && !options.seconds && options.untilScene.empty() && !script;
  // The first match wins: explicit seconds, then a script's 300 even if a scene is also waited
  // for, then 10 or 60. The limit is not consulted when a frame count is given or the run lasts
  // until its window closes.
  const double limit = options.seconds.value_or(script                       ? 300.0
                                                : options.untilScene.empty() ? 10.0
                                                                             : 60.0);
  FramePacer pacer(options.fps, !options.unpaced);
  PaceWatch paceWatch(options.fps);
  const auto loopStarted = std::chrono::steady_clock::now();
  long long frames = 0;
  bool windowOpen = true;
  while (!engine.application().quitRequested() && !reachedScene && !StopSignals::received()) {
    if (script) {
      // The script acts before the frame, and when this finishes it, no further frame is played.
      script->BeforeFrame();
      if (script->finished()) break;
    }
    // Tested before the frame runs, so 3 plays frames 0, 1 and 2, and 0 plays none.
    if (options.frames && frames >= *options.frames) break;
    // Measured in engine time, not wall time, so an unpaced run can reach a limit of ten seconds
    // much sooner.
    if (!options.frames && !untilClosed && engine.time().time() >= limit) break;
    // The answer is kept because a closed window must also rule out the extra frame after the
    // loop.
    if (!(windowOpen = graphics.PollWindow(engine))) break;
    // `frames` is still the index of the frame about to run. Both recorders come before Tick
    // because RunRecording requests the capture and sets the time stamp that the frame's sound
    // will share.
    recorder.BeforeFrame(frames);
    if (recording) recording->BeforeFrame();
    engine.Tick(pacer.stepSeconds());
    ++frames;
    pacer.WaitForNextFrame();
    // An unpaced run has no real-time rate to fall behind, so the watch is skipped.
    if (options.unpaced) continue;
    if (const auto warning = paceWatch.Frame(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - loopStarted).count()))
      platform::Log::Warning(*warning);
  }
  // One more frame lets the components of the scene that was waited for start.
  if (reachedScene && windowOpen) {
    // Same order as in the loop, but without the script. This frame comes on top of a frame count:
    // if the scene loads in the fifth of 5 frames, 6 are run.
    recorder.BeforeFrame(frames);
    if (recording) recording->BeforeFrame();
    engine.Tick(pacer.stepSeconds());
    ++frames;
  }
  // Both outputs are finished while the engine is alive and before any status is chosen, so a
  // failed or interrupted run still closes its files.
  const std::string framesError = recorder.Finish();
  const std::string recordingError = recording ? recording->Finish() : std::string();
  if (platform::SettingsStore* settings = host.services().settings) settings->Save();

  std::cout << fmt::format("Ran {} frames ({:.2f} s); active scene: {}\n", frames,
                           engine.time().time(), engine.scenes().GetActiveScene().name());
  if (recording && recordingError.empty())
    std::cout << fmt::format("Recorded {:.2f} s to {}\n", recording->recordedSeconds(),
                             options.record.string());
  // The first matching outcome decides the status and the message. The signal comes first because
  // it usually also leaves a script unfinished or a scene unreached, which would hide the real
  // cause.
  if (const int signal = StopSignals::received())
    return Fail(exit_status::kSignalled + signal, fmt::format("stopped by signal {}", signal));
  if (script && !script->failure().empty())
    return Fail(exit_status::kFailed, "script failed at " + script->failure());
  // Reached when a quit, a limit, a closed window or the awaited scene ended the loop first.
  if (script && !script->finished())
    return Fail(exit_status::kFailed,
                "the run ended before the script did, at " + script->Position());
  if (!options.untilScene.empty() && !reachedScene)
    return Fail(exit_status::kFailed,
                fmt::format("scene '{}' was never loaded", options.untilScene));
  // Output errors come last, so they set the status only when the run itself ended as asked.
  if (!framesError.empty()) return Fail(exit_status::kFailed, framesError);
  if (!recordingError.empty()) return Fail(exit_status::kFailed, recordingError);
  return exit_status::kOk;
}

}  // namespace app
