// A whole frame of the AR scene at 720×1280: a camera frame in, recognition and tracking by the
// OpenCV image tracker, the scene's update with a hundred targets loaded and one tracked, and the
// drawing when the run has a graphics device; optionally with a scene effect on the tracked page
// (a doorway into a room, or the chroma-key overlay over the whole view). The tracker runs as the
// application runs it (on its worker threads: the frame loop never waits for it) or inline, so that
// the frame pays for all of its work. Reported in milliseconds: the frame and its parts on the main
// thread (camera, the AR engine's hand-over and poll, the AR frame's handlers: the background
// picture and the target poses, scene update, rendering), the share of frames with the page tracked
// and the share of frames the tracker reported on (threaded, it drops the frames that came while it
// was busy), and the frame's median and 95th percentile. Run it under `taskset -c 0,1` for a
// two-core machine.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <thread>
#include <vector>

#include "backends/camera/camera_base.h"
#include "backends/camera/synthetic_renderer.h"
#include "backends/codec/opencv_image_codec.h"
#include "backends/graphics/headless_graphics.h"
#include "backends/tracking/opencv_tracking_library.h"
#include "backends/tracking/tracking_figures.h"
#include "content_store/registry/asset_bundle_manager.h"
#include "effects/chroma/chroma_feed_overlay.h"
#include "effects/portals/portal_manager.h"
#include "engine/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/reflection/type_registry.h"
#include "engine/render/builtin_shaders.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/render_types.h"
#include "engine/render/texture2d.h"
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
constexpr int kTargets = 100;

enum class Effect { None = 0, Portal = 1, ChromaOverlay = 2 };

double Since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Hands out frames rendered beforehand, one new frame per call, copied into a frame of the
// camera's own as a camera delivers them.
class ReplayCamera : public platform::CameraBase {
 public:
  explicit ReplayCamera(const platform::SyntheticRenderer& renderer, int frames)
      : CameraBase("replay"), intrinsics_(renderer.intrinsics()) {
    for (int i = 0; i < frames; ++i) pictures_.push_back(renderer.Render(i).rgb);
  }
  std::string Open() override { return {}; }
  void Close() override {}
  bool IsOpen() const override { return true; }
  std::shared_ptr<const platform::CameraFrame> TakeFrame(double now) override {
    const auto started = Clock::now();
    auto frame = MakeFrame(pictures_[static_cast<std::size_t>(next_) % pictures_.size()], next_,
                           now, intrinsics_);
    ++next_;
    seconds += Since(started);
    return frame;
  }
  platform::CameraIntrinsics Intrinsics() const override { return intrinsics_; }

  double seconds = 0;

 private:
  platform::CameraIntrinsics intrinsics_;
  std::vector<cv::Mat> pictures_;
  long long next_ = 0;
};

// Notes the time at each frame phase; one is made before the other systems, one after.
struct PhaseTimes {
  Clock::time_point pollStart, pollEnd, updateEnd, physicsEnd, renderEnd;
  // Around the AR frame's handlers: the first handler and the last one note these.
  Clock::time_point handlersStart, handlersEnd;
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
  ArWorld(bool threaded, Effect effect) {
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
    settings.threaded = threaded;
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
    auto& ar = engine->system<tracking::ArEngine>();
    ar.frameUpdated.Add([this](const tracking::ArFrame&) { times.handlersStart = Clock::now(); });
    BuildScene();
    ar.frameUpdated.Add([this](const tracking::ArFrame& frame) {
      times.handlersEnd = Clock::now();
      reports += static_cast<int>(frame.results.size());
    });
    engine->system<PhaseClock<false>>().times = &times;
    // Loaded, started, found.
    engine->RunUntil([&] { return Tracked() == 1; }, 600);
    if (effect == Effect::Portal) AddPortal();
    if (effect == Effect::ChromaOverlay) AddChromaOverlay();
    engine->RunFrames(2);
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
  // Tracker reports that reached the frame loop.
  int reports = 0;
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

  engine::GameObject& TrackedPage() const {
    for (auto* c : engine->FindObjectsOfType<ImageTargetController>())
      if (c->Tracked) return c->gameObject();
    return *engine->Find("ImageTracker");
  }

  // A doorway on the page (marking the stencil) into a box of five walls behind it drawn where
  // the doorway marked, with the trigger ball on the camera and the doorway's volume.
  void AddPortal() {
    engine::GameObject& probe = engine->CreateGameObject("PortalSwitcher");
    probe.SetTag("PortalSwitcher");
    probe.transform().SetParent(&engine->Find("ARCamera")->transform(), false);
    auto* ball = probe.AddComponent<engine::SphereCollider>();
    ball->radius = 0.01f;
    ball->isTrigger = true;
    engine::GameObject& page = TrackedPage();
    auto wall = std::make_shared<engine::Material>("Unlit/Texture");
    wall->SetMainTexture(std::make_shared<engine::Texture2D>(256, 256));
    wall->SetInt("_StencilRef", 1);
    wall->SetInt("_CullMode", 0);
    engine::GameObject& room = engine->CreateGameObject("Room");
    room.transform().SetParent(&page.transform(), false);
    const std::pair<engine::Vector3, engine::Vector3> walls[] = {{{0, 0, 1}, {0, 0, 0}},
                                                                 {{-0.35f, 0, 0.5f}, {0, 90, 0}},
                                                                 {{0.35f, 0, 0.5f}, {0, 90, 0}},
                                                                 {{0, -0.45f, 0.5f}, {90, 0, 0}},
                                                                 {{0, 0.45f, 0.5f}, {90, 0, 0}}};
    for (const auto& [position, euler] : walls) {
      engine::GameObject& quad = engine->CreateGameObject("Wall");
      quad.transform().SetParent(&room.transform(), false);
      quad.transform().SetLocalPosition(position);
      quad.transform().SetLocalEulerAngles(euler);
      quad.AddComponent<engine::MeshFilter>()->sharedMesh =
          engine::PrimitiveMeshOf(engine::PrimitiveShape::Quad);
      quad.AddComponent<engine::MeshRenderer>()->SetSharedMaterial(wall);
    }
    auto mask = std::make_shared<engine::Material>("Unlit/Color");
    mask->renderQueue = engine::Material::kGeometryQueue - 10;
    for (const auto& [name, value] : {std::pair{"_StencilComp", 8},
                                      {"_StencilRef", 1},
                                      {"_StencilWrite", 1},
                                      {"_ColorMask", 0},
                                      {"_ZWrite", 0}})
      mask->SetInt(name, value);
    engine::GameObject& doorway = engine->CreateGameObject("Doorway");
    doorway.SetActive(false);
    doorway.transform().SetParent(&page.transform(), false);
    doorway.transform().SetLocalEulerAngles({-90, 0, 0});
    doorway.transform().SetLocalScale({0.07f, 1, 0.09f});
    doorway.AddComponent<engine::MeshFilter>()->sharedMesh =
        engine::PrimitiveMeshOf(engine::PrimitiveShape::Plane);
    doorway.AddComponent<engine::MeshRenderer>()->SetSharedMaterial(mask);
    auto* volume = doorway.AddComponent<engine::BoxCollider>();
    volume->isTrigger = true;
    volume->size = {10, 0.5f, 10};
    auto* portal = doorway.AddComponent<PortalManager>();
    portal->PortalContent = &room;
    portal->selfPatterns = true;
    doorway.SetActive(true);
  }

  // The camera picture drawn again over the whole frame through the keying material.
  void AddChromaOverlay() {
    auto* overlay = engine->Find("ARCamera")->AddComponent<ChromaFeedOverlay>();
    auto keying = std::make_shared<engine::Material>(std::string(engine::kChromaKeyShader));
    keying->SetColor("_KeyColor", engine::Color(0.12f, 0.72f, 0.23f, 1.f));
    keying->SetFloat("_Threshold", 0.12f);
    keying->SetFloat("_Softness", 0.06f);
    overlay->ChromaKeyOn(keying);
  }

  testing_support::TemporaryFolder storage;
  // Null when EGL cannot start here: the frame is then measured without drawing.
  platform::HeadlessGraphics graphics;
  platform::FakeWebService web;
  platform::MemorySettingsStore store;
  platform::OpenCvImageCodec codec;
  std::unique_ptr<platform::OpenCvTrackingLibrary> library;
};

// Arguments: threaded (1: the tracker on its worker threads, 0: inside the frame), paced (1:
// each frame starts 1/60 s after the one before, as the application's frame loop runs, so the
// tracker's threads and the renderer's work in the time between; the time is the frame's own)
// and effect (0: none, 1: a portal into a room on the page, 2: the chroma-key overlay).
void BM_WholeArFrame(benchmark::State& state) {
  const bool threaded = state.range(0) != 0;
  const bool paced = state.range(1) != 0;
  ArWorld world(threaded, static_cast<Effect>(state.range(2)));
  if (world.Tracked() != 1 || world.Loaded() != kTargets) {
    state.SkipWithError("the page was not found with every target loaded");
    return;
  }
  double poll = 0, handlers = 0, update = 0, render = 0, cameraSeconds = 0;
  std::vector<double> frames;
  int tracked = 0;
  const int reportsBefore = world.reports;
  for (auto _ : state) {
    const double cameraBefore = world.camera->seconds;
    world.times.handlersStart = world.times.handlersEnd = {};
    const auto frameStart = Clock::now();
    world.engine->Tick(1.0 / 60);
    const double frame = Since(frameStart);
    state.SetIterationTime(frame);
    frames.push_back(frame);
    if (paced) std::this_thread::sleep_until(frameStart + std::chrono::microseconds(16667));
    const PhaseTimes& t = world.times;
    const auto seconds = [](Clock::time_point from, Clock::time_point to) {
      return std::chrono::duration<double>(to - from).count();
    };
    poll += seconds(t.pollStart, t.pollEnd);
    handlers += seconds(t.handlersStart, t.handlersEnd);
    update += seconds(t.pollEnd, t.physicsEnd);
    render += seconds(t.physicsEnd, t.renderEnd);
    cameraSeconds += world.camera->seconds - cameraBefore;
    tracked += world.Tracked();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["frame_median_ms"] = 1e3 * platform::Percentile(frames, 0.5);
  state.counters["frame_p95_ms"] = 1e3 * platform::Percentile(frames, 0.95);
  state.counters["camera_ms"] = 1e3 * cameraSeconds / n;
  // The AR engine's hand-over to the tracker and its poll, without the camera and the handlers.
  state.counters["tracker_ms"] = 1e3 * (poll - cameraSeconds - handlers) / n;
  state.counters["handlers_ms"] = 1e3 * handlers / n;
  state.counters["update_ms"] = 1e3 * update / n;
  state.counters["render_ms"] = 1e3 * render / n;
  state.counters["tracked_share"] = tracked / n;
  // Threaded, the tracker drops the frames that came while it was busy.
  state.counters["reported_share"] = (world.reports - reportsBefore) / n;
  state.counters["drawing"] = world.engine->services().graphics ? 1 : 0;
}
BENCHMARK(BM_WholeArFrame)
    ->ArgNames({"threaded", "paced", "effect"})
    ->Args({1, 0, 0})
    ->Args({0, 0, 0})
    ->Args({1, 1, 0})
    ->Args({1, 1, 1})
    ->Args({1, 1, 2})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
