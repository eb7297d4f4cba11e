#pragma once

#include <memory>
#include <vector>

#include "engine/engine.h"
#include "engine/render/frame_capture.h"
#include "engine/render/gpu_resources.h"
#include "engine/render/ui_batch.h"

namespace engine {

class Camera;
class RenderTexture;
class Texture;

// Draws every frame at the Render phase on the platform's graphics device (none: draws nothing):
//   1. the screen is cleared to opaque black;
//   2. enabled cameras draw in increasing depth into their target texture or the screen: the
//      clear their flags ask for, the background texture, then the renderers on the layers they
//      see and the world-space canvases;
//   3. the screen-space canvases draw over the screen by sorting order;
//   4. requested read-backs start, and the frame is presented.
// Read-backs are asynchronous: a capture asked for during a frame is read at that frame's end
// and handed over at a later frame's Render phase, once the device has finished it (or at
// FinishCaptures). The screen is an offscreen target of the engine screen's size, so a window
// shows exactly what a headless run captures.
class RenderSystem : public EngineSystem {
 public:
  explicit RenderSystem(Engine& engine);
  ~RenderSystem() override;
  void OnFramePhase(FramePhase phase) override;

  // Whether frames are drawn (a graphics device is there).
  bool drawing() const { return resources_ != nullptr; }

  // The screen at this frame's end, with or without the interface.
  void CaptureScreen(CaptureSource source, CaptureCallback done);
  // A render texture as the cameras left it at this frame's end; its pixels are written into
  // the texture's own (CPU) pixels as well.
  void CaptureTexture(std::shared_ptr<RenderTexture> texture, CaptureCallback done = {});
  // Waits for every capture in flight and hands them over.
  void FinishCaptures();
  std::size_t capturesInFlight() const { return inFlight_.size(); }

  // Draw calls issued in the last frame drawn.
  int drawCalls() const { return drawCalls_; }

 private:
  struct Request {
    CaptureSource source = CaptureSource::Screen;
    std::shared_ptr<RenderTexture> texture;
    CaptureCallback done;
  };
  struct InFlight {
    platform::ReadbackHandle readback = 0;
    int width = 0;
    int height = 0;
    std::shared_ptr<RenderTexture> texture;
    CaptureCallback done;
  };

  void DrawFrame();
  void DrawCamera(Camera& camera, const std::vector<platform::Uniform>& lights);
  void DrawBackground(const Camera& camera, int width, int height);
  // A picture over the camera's viewport, placed by its background fit, drawn by `call`'s
  // shader and uniforms.
  void DrawPicture(const Camera& camera, const Texture& picture, int width, int height,
                   platform::DrawCall call);
  // The command buffers attached after the camera's transparent geometry.
  void DrawCommandBuffers(const Camera& camera, int width, int height);
  void DrawWorldCanvases(const Camera& camera);
  void DrawTextMeshes(const Camera& camera);
  void DrawScreenInterface();
  void DrawBatch(const UiBatch& batch, const Matrix4x4& toClip, bool depthTest,
                 platform::BlendMode blend);
  platform::MeshHandle NextBatchMesh();
  void StartReadbacks(bool interfaceDrawn);
  void Deliver(InFlight& capture);
  void DeliverReady(bool wait);
  void Submit(const platform::DrawCall& call);

  Engine& engine_;
  platform::GraphicsDevice* device_ = nullptr;
  std::unique_ptr<GpuResources> resources_;
  platform::RenderTargetHandle screen_ = 0;
  int screenWidth_ = 0;
  int screenHeight_ = 0;
  // Interface meshes are rewritten every frame; one per batch drawn in a frame.
  std::vector<platform::MeshHandle> batchMeshes_;
  std::size_t batchMeshesUsed_ = 0;
  UiBatch batch_;
  std::vector<Request> requests_;
  std::vector<InFlight> inFlight_;
  CapturedFrame delivered_;
  int drawCalls_ = 0;
};

}  // namespace engine
