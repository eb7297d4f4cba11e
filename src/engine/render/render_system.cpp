/*
 * Turns the scene into draw calls once a frame and reads finished pictures back for captures. A
 * frame first hands over earlier read-backs, then draws the cameras and the interface into an
 * offscreen screen target, starting new read-backs at the point where their picture is complete. A
 * capture moves from requests_ to inFlight_ when its read-back starts and leaves on delivery.
 * Interface, text and picture geometry goes through a pool of meshes that is handed out afresh
 * each frame. Without a graphics device resources_ stays null, and the public entry points check
 * it before touching the device.
 */
#include "engine/render/render_system.h"

#include <algorithm>
#include <span>

#include "engine/core/transform.h"
#include "engine/render/background_fit.h"
#include "engine/render/camera.h"
#include "engine/render/image_geometry.h"
#include "engine/render/render_texture.h"
#include "engine/render/scene_draws.h"
#include "engine/render/ui_painter.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text_glyphs.h"
#include "engine/ui/text_mesh_3d.h"
#include "engine/ui/ui_system.h"
#include "platform/graphics/graphics_device.h"
#include "platform/log.h"

namespace engine {
namespace {

// Skybox is handled like SolidColor, with the background colour. Depth keeps the colours already
// in the target, which lets a camera draw over an earlier one.
platform::ClearRequest ClearFor(const Camera& camera) {
  platform::ClearRequest clear;
  const Color& c = camera.backgroundColor;
  switch (camera.clearFlags) {
    case CameraClearFlags::Skybox:
    case CameraClearFlags::SolidColor:
      clear.color = true;
      clear.colorValue = {c.r, c.g, c.b, c.a};
      clear.depth = true;
      break;
    case CameraClearFlags::Depth:
      clear.depth = true;
      break;
    case CameraClearFlags::Nothing:
      break;
  }
  return clear;
}

std::vector<Camera*> CamerasInDrawOrder(const Engine& engine) {
  std::vector<Camera*> cameras;
  for (Camera* camera : engine.FindObjectsOfType<Camera>())
    if (camera->isActiveAndEnabled()) cameras.push_back(camera);
  // Stable, so cameras of equal depth keep the order in which the engine lists them.
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return cameras;
}

}  // namespace

RenderSystem::RenderSystem(Engine& engine) : engine_(engine), device_(engine.services().graphics) {
  if (!device_) return;
  resources_ = std::make_unique<GpuResources>(*device_);
  platform::Log::Info("Renderer: drawing on " + device_->description());
}

RenderSystem::~RenderSystem() {
  if (!device_) return;
  // Pending read-backs are finished with an empty buffer, and their callbacks do not run. This and
  // the destroy calls need the device, so it must outlive this system.
  for (InFlight& capture : inFlight_) device_->FinishReadback(capture.readback, {});
  for (platform::MeshHandle mesh : batchMeshes_) device_->DestroyMesh(mesh);
  if (screen_) device_->DestroyRenderTarget(screen_);
}

void RenderSystem::OnFramePhase(FramePhase phase) {
  if (phase == FramePhase::Render && resources_) DrawFrame();
}

// The request is only queued here; StartReadbacks picks it up at the right point of the next frame
// drawn. Without a device the callback is dropped.
void RenderSystem::CaptureScreen(CaptureSource source, CaptureCallback done) {
  if (!resources_)
    return platform::Log::Error("Renderer: there is no graphics device to capture from");
  requests_.push_back({source, nullptr, std::move(done)});
}

void RenderSystem::CaptureTexture(std::shared_ptr<RenderTexture> texture, CaptureCallback done) {
  if (!texture) return platform::Log::Error("Renderer: a capture of no texture was asked for");
  if (!resources_)
    return platform::Log::Error("Renderer: there is no graphics device to capture from");
  // A request with a texture is recognised by that texture; its source value only has to differ
  // from ScreenWithoutInterface in meaning, since StartReadbacks tests the texture first.
  requests_.push_back({CaptureSource::Screen, std::move(texture), std::move(done)});
}

// Covers read-backs already started. Requests still queued have no picture yet and stay for the
// next frame.
void RenderSystem::FinishCaptures() {
  if (resources_) DeliverReady(true);
}

void RenderSystem::Submit(const platform::DrawCall& call) {
  device_->Draw(call);
  ++drawCalls_;
}

void RenderSystem::DrawFrame() {
  // Runs before any drawing, so a capture requested by a callback here is still read at the end of
  // this same frame.
  DeliverReady(false);
  resources_->CollectUnused();
  drawCalls_ = 0;
  // Makes the pooled meshes available again; their handles are kept.
  batchMeshesUsed_ = 0;
  const Screen& screen = engine_.screen();
  if (!screen_ || screenWidth_ != screen.width() || screenHeight_ != screen.height()) {
    if (screen_) device_->DestroyRenderTarget(screen_);
    // At least one pixel each way, so a target can be made for an empty screen. Captures in flight
    // carry their own size and are unaffected by the change.
    screenWidth_ = std::max(1, screen.width());
    screenHeight_ = std::max(1, screen.height());
    screen_ = device_->CreateRenderTarget(screenWidth_, screenHeight_, true);
  }
  device_->BeginPass(screen_, {0, 0, screenWidth_, screenHeight_},
                     {.color = true, .colorValue = {0.f, 0.f, 0.f, 1.f}, .depth = true});
  // Gathered once and shared by the frame's cameras.
  const std::vector<platform::Uniform> lights = LightUniforms(engine_);
  for (Camera* camera : CamerasInDrawOrder(engine_)) DrawCamera(*camera, lights);
  // Must stay between the cameras and the interface: this is the only moment when the screen holds
  // the scene without the interface.
  StartReadbacks(false);
  DrawScreenInterface();
  StartReadbacks(true);
  device_->Present(screen_);
}

// The order matters: the background ignores depth and must come before the geometry, while
// canvases and texts test against the depth that geometry left without writing their own. Command
// buffers come last and cover the finished picture.
void RenderSystem::DrawCamera(Camera& camera, const std::vector<platform::Uniform>& lights) {
  const int width = camera.pixelWidth();
  const int height = camera.pixelHeight();
  const platform::RenderTargetHandle target =
      camera.targetTexture ? resources_->TargetFor(camera.targetTexture) : screen_;
  device_->BeginPass(target, {0, 0, width, height}, ClearFor(camera));
  if (camera.backgroundTexture) DrawBackground(camera, width, height);
  SceneDraws draws(*resources_, lights);
  for (const platform::DrawCall& call : draws.For(camera)) Submit(call);
  DrawWorldCanvases(camera);
  DrawTextMeshes(camera);
  DrawCommandBuffers(camera, width, height);
}

void RenderSystem::DrawCommandBuffers(const Camera& camera, int width, int height) {
  for (const auto& buffer : camera.GetCommandBuffers(CameraEvent::AfterForwardAlpha)) {
    for (const CommandBuffer::BlitCommand& blit : buffer->commands()) {
      // A blit without a source uses the camera's background; with neither, it is skipped.
      const std::shared_ptr<Texture> source = blit.source ? blit.source : camera.backgroundTexture;
      if (!source || !blit.material) continue;
      const GpuResources::Shader shader = resources_->ShaderFor(blit.material->shaderName);
      // Checked before shader.info is read below.
      if (!shader.handle) continue;
      platform::DrawCall call;
      call.shader = shader.handle;
      call.blend =
          shader.info->transparent ? platform::BlendMode::Alpha : platform::BlendMode::Opaque;
      call.depthTest = false;
      call.depthWrite = false;
      // The source takes the material's own picture slot: binding a picture the camera is about
      // to rewrite would make that upload wait for this draw.
      AddMaterialUniforms(call.uniforms, *blit.material, *resources_, "_MainTex");
      call.uniforms.push_back(
          {"_MainTex", platform::TextureBinding{resources_->TextureFor(source)}});
      DrawPicture(camera, *source, width, height, std::move(call));
    }
  }
}

// The caller has checked that the background texture exists. With depth neither tested nor
// written, later geometry covers the picture at whatever distance it lies.
void RenderSystem::DrawBackground(const Camera& camera, int width, int height) {
  platform::DrawCall call;
  call.shader = resources_->ShaderFor(kInterfaceShader).handle;
  call.depthTest = false;
  call.depthWrite = false;
  call.uniforms.push_back(
      {"_MainTex", platform::TextureBinding{resources_->TextureFor(camera.backgroundTexture)}});
  if (call.shader) DrawPicture(camera, *camera.backgroundTexture, width, height, std::move(call));
}

void RenderSystem::DrawPicture(const Camera& camera, const Texture& picture, int width, int height,
                               platform::DrawCall call) {
  // Placement depends on the two aspect ratios: a 1920 x 1080 picture (about 1.78) in a 1080 x
  // 1920 view (about 0.56) has to be cropped, padded or stretched as the fit says.
  const BackgroundPlacement placement =
      PlaceBackground(camera.backgroundFit,
                      static_cast<float>(picture.width()) / static_cast<float>(picture.height()),
                      static_cast<float>(width) / static_cast<float>(height));
  // Only the batch's mesh is used. Its runs are ignored, so the texture 0 given here is not bound;
  // the picture comes from the call's uniforms.
  UiBatch quad;
  quad.AddPolygon(QuadPolygon(placement.area, placement.uv), Color::white(), 0,
                  UiBatch::Ink::Picture, std::nullopt);
  call.mesh = NextBatchMesh();
  device_->UploadMesh(call.mesh, quad.mesh(), true);
  // Maps 0..1 across the view to clip space, the units in which the area is placed.
  call.uniforms.push_back(
      {"orv_ObjectToClip", DeviceMatrix(Matrix4x4::Ortho(0.f, 1.f, 0.f, 1.f, -1.f, 1.f))});
  Submit(call);
}

void RenderSystem::DrawWorldCanvases(const Camera& camera) {
  UiPainter painter(*resources_);
  const Matrix4x4 viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
  for (Canvas* canvas : engine_.FindObjectsOfType<Canvas>()) {
    // Nested canvases are passed over here; only roots start a paint.
    if (!canvas->isActiveAndEnabled() || canvas->renderMode != RenderMode::WorldSpace ||
        !canvas->isRootCanvas())
      continue;
    if (!Sees(camera, canvas->gameObject())) continue;
    const Matrix4x4& canvasToWorld = canvas->transform().localToWorldMatrix();
    batch_.Clear();
    // The inverse brings the painted geometry into the canvas's own space, and the matrix given to
    // DrawBatch takes it back to the world and on to the camera.
    painter.Paint(*canvas, canvasToWorld.Inverse(), batch_);
    DrawBatch(batch_, viewProjection * canvasToWorld, true, platform::BlendMode::Alpha);
  }
}

void RenderSystem::DrawTextMeshes(const Camera& camera) {
  const Matrix4x4 viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
  for (TextMesh3D* text : engine_.FindObjectsOfType<TextMesh3D>()) {
    if (!text->isActiveAndEnabled() || !Sees(camera, text->gameObject())) continue;
    const TextGlyphs glyphs = engine_.system<TextGlyphBuilder>().Build(*text);
    // Nothing to draw without an atlas or glyphs, and no pooled mesh is spent on it.
    if (!glyphs.atlas || glyphs.quads.empty()) continue;
    const platform::TextureHandle atlas = resources_->TextureFor(glyphs.atlas);
    batch_.Clear();
    for (const GlyphQuad& quad : glyphs.quads)
      batch_.AddPolygon(QuadPolygon(quad.rect, quad.uv), quad.color, atlas, UiBatch::Ink::Text,
                        std::nullopt);
    DrawBatch(batch_, viewProjection * text->transform().localToWorldMatrix(), true,
              platform::BlendMode::Alpha);
  }
}

// All screen canvases share one batch, painted in draw order, because without a depth test later
// geometry simply covers earlier geometry.
void RenderSystem::DrawScreenInterface() {
  batch_.Clear();
  UiPainter painter(*resources_);
  for (Canvas* canvas : engine_.system<UiSystem>().ScreenCanvasesInDrawOrder())
    painter.Paint(*canvas, Matrix4x4::identity(), batch_);
  if (batch_.empty()) return;
  // The empty clear request keeps the cameras' picture under the interface.
  device_->BeginPass(screen_, {0, 0, screenWidth_, screenHeight_}, {});
  DrawBatch(batch_,
            Matrix4x4::Ortho(0.f, static_cast<float>(screenWidth_), 0.f,
                             static_cast<float>(screenHeight_), -1.f, 1.f),
            false, platform::BlendMode::Alpha);
}

// Grows only when a frame needs more meshes than any before it. Each draw takes a fresh one, so an
// upload does not overwrite geometry drawn earlier in the frame.
platform::MeshHandle RenderSystem::NextBatchMesh() {
  if (batchMeshesUsed_ == batchMeshes_.size()) batchMeshes_.push_back(device_->CreateMesh());
  return batchMeshes_[batchMeshesUsed_++];
}

// The geometry is uploaded once, and each run draws its own index range with its texture and the
// shader for its ink. Runs go out in batch order, which decides what covers what; a run whose
// shader is unavailable is skipped.
void RenderSystem::DrawBatch(const UiBatch& batch, const Matrix4x4& toClip, bool depthTest,
                             platform::BlendMode blend) {
  if (batch.empty()) return;
  const platform::MeshHandle mesh = NextBatchMesh();
  device_->UploadMesh(mesh, batch.mesh(), true);
  const GpuResources::Shader picture = resources_->ShaderFor(kInterfaceShader);
  const GpuResources::Shader text = resources_->ShaderFor(kTextShader);
  const platform::Matrix matrix = DeviceMatrix(toClip);
  for (const UiBatch::Run& run : batch.runs()) {
    platform::DrawCall call;
    call.shader = run.ink == UiBatch::Ink::Text ? text.handle : picture.handle;
    call.mesh = mesh;
    call.firstIndex = run.firstIndex;
    call.indexCount = run.indexCount;
    call.blend = blend;
    call.depthTest = depthTest;
    call.depthWrite = false;
    call.uniforms = {{"orv_ObjectToClip", matrix},
                     {"_MainTex", platform::TextureBinding{run.texture}}};
    if (call.shader) Submit(call);
  }
}

// Called twice a frame. The first call, with false, takes only screen captures without the
// interface; the second takes the rest. Requests not yet due are kept in their order.
void RenderSystem::StartReadbacks(bool interfaceDrawn) {
  std::vector<Request> waiting;
  for (Request& request : requests_) {
    const bool screenWithout =
        !request.texture && request.source == CaptureSource::ScreenWithoutInterface;
    // Texture and whole-screen captures are read once everything is drawn.
    if (screenWithout == interfaceDrawn) {
      waiting.push_back(std::move(request));
      continue;
    }
    InFlight capture;
    capture.texture = request.texture;
    capture.done = std::move(request.done);
    const platform::RenderTargetHandle target =
        request.texture ? resources_->TargetFor(request.texture) : screen_;
    capture.width = request.texture ? request.texture->width() : screenWidth_;
    capture.height = request.texture ? request.texture->height() : screenHeight_;
    capture.readback = device_->StartReadback(target, {0, 0, capture.width, capture.height});
    // A zero handle means no read-back was started; that request ends here.
    if (capture.readback) inFlight_.push_back(std::move(capture));
  }
  requests_ = std::move(waiting);
}

void RenderSystem::Deliver(InFlight& capture) {
  // One frame buffer serves every delivery: a phone-sized frame is megabytes, and fresh memory
  // each frame would cost its page faults.
  CapturedFrame& frame = delivered_;
  frame.width = capture.width;
  frame.height = capture.height;
  // Widened before multiplying, so the product is not computed in int. A 1080 x 1920 capture has
  // 2073600 pixels and needs 8294400 bytes.
  frame.pixels.resize(static_cast<std::size_t>(capture.width) * capture.height);
  const std::span<std::uint8_t> bytes(reinterpret_cast<std::uint8_t*>(frame.pixels.data()),
                                      frame.pixels.size() * 4);
  if (!device_->FinishReadback(capture.readback, bytes)) return;
  if (capture.texture) {
    // The pixels are written before the callback runs, so it can already read them from the
    // texture. NoteReadBack follows because WritePixels has just raised the texture's update
    // count.
    capture.texture->WritePixels(frame.pixels);
    resources_->NoteReadBack(*capture.texture);
  }
  // The next delivery overwrites this frame, so its contents hold only for the duration of the
  // call.
  if (capture.done) capture.done(frame);
}

void RenderSystem::DeliverReady(bool wait) {
  // Callbacks may ask for more captures; those wait for their own frame.
  std::vector<InFlight> pending = std::move(inFlight_);
  inFlight_.clear();
  // In order: a capture waits for the ones before it.
  bool blocked = false;
  for (InFlight& capture : pending) {
    // Once one capture is not ready, the rest stay queued: with A ready, B not and C ready, only A
    // is delivered. With wait set, readiness is not asked and FinishReadback is called for all of
    // them.
    blocked = blocked || !(wait || device_->ReadbackReady(capture.readback));
    if (blocked) {
      inFlight_.push_back(std::move(capture));
    } else {
      Deliver(capture);
    }
  }
}

}  // namespace engine
