// A whole frame of the AR scene at 720×1280: a camera frame in, recognition and tracking by the
// OpenCV image tracker (inline, so the frame pays for them), the scene's update with ten targets
// loaded and one tracked, and the drawing when the run has a graphics device. Reported: the
// frame time and its parts (camera and tracking, scene update, rendering) in milliseconds.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <vector>

#include "backends/camera/synthetic_renderer.h"
#include "backends/codec/opencv_image_codec.h"
#include "backends/graphics/headless_graphics.h"
#include "backends/tracking/opencv_tracking_library.h"
#include "content_store/registry/asset_bundle_manager.h"
#include "engine/engine.h"
#include "engine/reflection/type_registry.h"
#include "engine/render/camera.h"
#include "engine/render/render_types.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_types.h"
#include "platform/log.h"
#include "support/fake_web_service.h"
#include "support/memory_settings_store.h"
#include "support/temporary_folder.h"
#include "support/tracking_sequences.h"
#include "tracking/ar_engine/ar_engine.h"
#include "tracking/camera/ar_session.h"
#include "tracking/image_targets/image_target_controller.h"
#include "tracking/image_targets/image_tracker_behaviour.h"
#include "tracking/listeners/ar_camera_event_listener.h"
#include "tracking/listeners/tracking_manager.h"
#include "tracking/targets/target_manager.h"
#include "tracking/tracking_types.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace Orvanta::SceneManagement;
constexpr int kWidth = 720;
constexpr int kHeight = 1280;
constexpr int kTargets = 10;

// Hands out frames rendered beforehand, one new frame per call, as a camera delivers them.
class ReplayCamera : public platform::CameraDevice {
 public:
  explicit ReplayCamera(const platform::SyntheticRenderer& renderer, int frames)
      : intrinsics_(renderer.intrinsics()) {
    for (int i = 0; i < frames; ++i) {
      cv::Mat rgb = renderer.Render(i).rgb;
      width_ = rgb.cols;
      height_ = rgb.rows;
      pictures_.emplace_back(rgb.data, rgb.data + rgb.total() * rgb.elemSize());
    }
  }
  std::string Name() const override { return "replay"; }
  std::string Open() override { return {}; }
  void Close() override {}
  bool IsOpen() const override { return true; }
  std::shared_ptr<const platform::CameraFrame> TakeFrame(double now) override {
    const auto started = Clock::now();
    auto frame = std::make_shared<platform::CameraFrame>();
    frame->index = next_;
    frame->timestamp = now;
    frame->width = width_;
    frame->height = height_;
    frame->rgb = pictures_[static_cast<std::size_t>(next_++) % pictures_.size()];
    frame->intrinsics = intrinsics_;
    seconds += std::chrono::duration<double>(Clock::now() - started).count();
    return frame;
  }
  platform::CameraIntrinsics Intrinsics() const override { return intrinsics_; }
  platform::CameraFacing Facing() const override { return platform::CameraFacing::Back; }
  bool SetFacing(platform::CameraFacing) override { return false; }
  bool SetTorch(bool) override { return false; }
  bool TorchOn() const override { return false; }

  double seconds = 0;

 private:
  platform::CameraIntrinsics intrinsics_;
  std::vector<std::vector<std::uint8_t>> pictures_;
  int width_ = 0;
  int height_ = 0;
  long long next_ = 0;
};

// Notes the time at each frame phase; one is made before the other systems, one after.
struct PhaseTimes {
  Clock::time_point pollStart, pollEnd, updateEnd, physicsEnd, renderEnd;
};
template <bool First>
class PhaseClock : public engine::EngineSystem {
 public:
  explicit PhaseClock(engine::Engine&) {}
  void OnFramePhase(engine::FramePhase phase) override {
    const auto now = Clock::now();
    using engine::FramePhase;
    if (First && phase == FramePhase::Poll) times->pollStart = now;
    if (!First && phase == FramePhase::Poll) times->pollEnd = now;
    if (First && phase == FramePhase::AfterUpdate) times->updateEnd = now;
    if (!First && phase == FramePhase::Physics) times->physicsEnd = now;
    if (First && phase == FramePhase::Render) times->renderEnd = now;
  }
  PhaseTimes* times = nullptr;
};

// The AR scene as scenes/AR.json composes it, over the sample's five target pictures and
// generated ones, with the first picture in view: 0.2 wide, 0.8 ahead, turning slowly (about
// 300 pixels wide in the frame).
class ArWorld {
 public:
  ArWorld() {
    engine::RegisterRenderTypes(engine::TypeRegistry::Instance());
    engine::RegisterUiTypes(engine::TypeRegistry::Instance());
    RegisterTrackingTypes(engine::TypeRegistry::Instance());
    auto pictures = platform::SampleTargetPictures();
    for (unsigned seed = 1; static_cast<int>(pictures.size()) < kTargets; ++seed)
      pictures.emplace_back("gen" + std::to_string(seed), platform::GeneratedPicture(seed));
    pictures.resize(kTargets);

    DataSetInfo dataset{.datasetName = "Bench"};
    for (const auto& [name, picture] : pictures) {
      cv::Mat bgr;
      cv::cvtColor(picture, bgr, cv::COLOR_RGB2BGR);
      std::vector<std::uint8_t> png;
      cv::imencode(".png", bgr, png);
      const std::string path = "Targets/" + name + ".png";
      web.SetResponse("file://" + (storage / path).string(),
                      {.body = std::string(png.begin(), png.end())});
      dataset.dataset.targets.push_back(
          {.name = name, .images = {{.path = path, .name = name, .size = 0.2f}}});
    }
    AssetBundleManager::ResetForTests();
    AssetBundleManager::initFile = InitFile{.pathsToLoadedDatasets = {"Bench"}};

    platform::SyntheticScene scene{
        .width = kWidth, .height = kHeight, .frameCount = 1000, .seed = 7};
    scene.pages.push_back(
        {.name = pictures[0].first,
         .picture = pictures[0].second,
         .width = 0.2,
         .path = {{0, {0, 0, 0.8}, {0, 0, 0}}, {1000, {0.02, -0.01, 0.75}, {10, 15, 5}}}});
    platform::SyntheticRenderer renderer(std::move(scene));
    camera = std::make_unique<ReplayCamera>(renderer, 30);
    platform::ImageTrackerSettings settings;
    settings.threaded = false;
    library = std::make_unique<platform::OpenCvTrackingLibrary>(settings);

    engine =
        std::make_unique<engine::Engine>(platform::Services{.web = &web,
                                                            .settings = &store,
                                                            .imageCodec = &codec,
                                                            .tracking = library.get(),
                                                            .camera = camera.get(),
                                                            .graphics = graphics.device(),
                                                            .persistentDataPath = storage.path()});
    engine->screen().SetResolution(kWidth, kHeight);
    engine->system<PhaseClock<true>>().times = &times;
    AssetBundleManager::AddDataSetInfoContainer("Bench", dataset);
    BuildScene();
    engine->system<PhaseClock<false>>().times = &times;
    // Loaded, started, found.
    engine->RunUntil([&] { return Tracked() == 1; }, 600);
  }
  ~ArWorld() {
    engine.reset();
    AssetBundleManager::ResetForTests();
  }

  int Tracked() const {
    int count = 0;
    for (auto* c : engine->FindObjectsOfType<ImageTargetController>()) count += c->Tracked ? 1 : 0;
    return count;
  }
  int Loaded() const { return static_cast<int>(tracker->LoadedControllers().size()); }

  PhaseTimes times;
  std::unique_ptr<ReplayCamera> camera;
  std::unique_ptr<engine::Engine> engine;
  ImageTrackerBehaviour* tracker = nullptr;

 private:
  void BuildScene() {
    engine::GameObject& arCamera = engine->CreateGameObject("ARCamera");
    arCamera.SetTag("MainCamera");
    auto* view = arCamera.AddComponent<engine::Camera>();
    view->clearFlags = engine::CameraClearFlags::SolidColor;
    arCamera.AddComponent<ARSession>()->arCamera = view;
    tracker = engine->CreateGameObject("ImageTracker").AddComponent<ImageTrackerBehaviour>();
    tracker->arCamera = view;
    engine->CreateGameObject("TrackingManager").AddComponent<TrackingManager>();
    engine::GameObject& slot = engine->CreateGameObject("ContentSlot");
    engine::GameObject& marker = engine->CreateGameObject("Marker");
    marker.transform().SetParent(&slot.transform(), false);
    engine::RectTransform::Of(marker).SetSizeDelta({1, 1.4f});
    marker.AddComponent<engine::Canvas>()->renderMode = engine::RenderMode::WorldSpace;
    marker.AddComponent<engine::Image>()->color = engine::Color(1, 0, 1, 1);
    slot.SetActive(false);
    auto* manager = engine->CreateGameObject("TargetManager").AddComponent<TargetManager>();
    manager->contentLoader = &slot;
    auto* listener =
        engine->CreateGameObject("CameraListener").AddComponent<ARCameraEventListener>();
    listener->startPaused = false;
  }

  testing_support::TemporaryFolder storage;
  // Null when EGL cannot start here: the frame is then measured without drawing.
  platform::HeadlessGraphics graphics;
  platform::FakeWebService web;
  platform::MemorySettingsStore store;
  platform::OpenCvImageCodec codec;
  std::unique_ptr<platform::OpenCvTrackingLibrary> library;
};

void BM_WholeArFrame(benchmark::State& state) {
  ArWorld world;
  if (world.Tracked() != 1 || world.Loaded() != kTargets) {
    state.SkipWithError("the page was not found with every target loaded");
    return;
  }
  double poll = 0, update = 0, render = 0, cameraSeconds = 0;
  int tracked = 0;
  for (auto _ : state) {
    const double cameraBefore = world.camera->seconds;
    world.engine->Tick(1.0 / 60);
    const PhaseTimes& t = world.times;
    poll += std::chrono::duration<double>(t.pollEnd - t.pollStart).count();
    update += std::chrono::duration<double>(t.physicsEnd - t.pollEnd).count();
    render += std::chrono::duration<double>(t.renderEnd - t.physicsEnd).count();
    cameraSeconds += world.camera->seconds - cameraBefore;
    tracked += world.Tracked();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["camera_ms"] = 1e3 * cameraSeconds / n;
  state.counters["tracking_ms"] = 1e3 * (poll - cameraSeconds) / n;
  state.counters["update_ms"] = 1e3 * update / n;
  state.counters["render_ms"] = 1e3 * render / n;
  state.counters["tracked_share"] = tracked / n;
  state.counters["drawing"] = world.engine->services().graphics ? 1 : 0;
}
BENCHMARK(BM_WholeArFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
