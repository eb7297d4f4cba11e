/*
 * Gives pixel tests an engine that renders to an 80 by 60 screen, along with builders for cameras,
 * quads, materials and textures. SetUp creates the engine on a shared device; a test then adds
 * objects, calls Frame to tick once and read the result, and compares single pixels with Near. The
 * engine owns the objects, so the references handed out by the builders last only as long as it
 * does.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "backends/codec/opencv_image_codec.h"
#include "engine/core/transform.h"
#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/texture2d.h"
#include "support/headless_graphics_fixture.h"

namespace engine::testing {

// An engine drawing on the shared headless device into a small screen, with helpers to build
// quads and cameras and to read frames back.
class RenderFixture : public ::testing::Test {
 protected:
  static constexpr int kWidth = 80;
  static constexpr int kHeight = 60;

  void SetUp() override {
    ORVANTA_REQUIRE_GRAPHICS();
    platform::Services services;
    services.graphics = testing_support::SharedHeadlessGraphics().device();
    MakeEngine(services);
  }

  // Calling this again replaces the engine, which invalidates references obtained from the earlier
  // one. The new engine is constructed before the old one is destroyed.
  void MakeEngine(const platform::Services& services) {
    engine_ = std::make_unique<Engine>(services);
    engine_->screen().SetResolution(kWidth, kHeight);
  }

  Engine& engine() { return *engine_; }
  RenderSystem& renderer() { return engine_->system<RenderSystem>(); }

  // Draws one frame and reads it back.
  CapturedFrame Frame(CaptureSource source = CaptureSource::Screen) {
    CapturedFrame frame;
    // The capture is requested before the tick that draws the frame. The callback writes to a
    // local by reference, so FinishCaptures has to deliver the result before this method returns.
    renderer().CaptureScreen(source, [&](const CapturedFrame& f) { frame = f; });
    // A fixed step keeps results independent of real time. Each call to Frame advances the engine
    // by one such step.
    engine_->Tick(1.0 / 60.0);
    renderer().FinishCaptures();
    SaveForViewing(frame);
    return frame;
  }

  // With ORVANTA_TEST_FRAMES=DIR set, frames are written there as PNG to look at.
  static void SaveForViewing(const CapturedFrame& frame) {
    const char* folder = std::getenv("ORVANTA_TEST_FRAMES");
    if (!folder) return;
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "." + test->name();
    // Parameterised tests have slashes in their suite and test names, which would read as folders
    // in the path. A test that calls Frame several times overwrites its file, leaving the last
    // frame.
    for (char& c : name)
      if (c == '/') c = '_';
    const auto png = platform::OpenCvImageCodec().EncodePng(ToImage(frame));
    if (!png) return;
    std::ofstream(std::string(folder) + "/" + name + ".png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.Value().data()),
               static_cast<std::streamsize>(png.Value().size()));
  }

  static Color32 Pixel(const CapturedFrame& frame, int x, int y) {
    // Pixels are stored row by row. Only the final index is range checked, so x must stay below
    // the width: in an 80 pixel wide frame, (80, 0) would read pixel (0, 1).
    return frame.pixels.at(static_cast<std::size_t>(y) * frame.width + x);
  }
  static Color32 Pixel(const CapturedFrame& frame, Vector2 screenPoint) {
    // The cast truncates to the pixel containing the point, so x = 40.7 reads column 40.
    return Pixel(frame, static_cast<int>(screenPoint.x), static_cast<int>(screenPoint.y));
  }

  Camera& AddCamera(Vector3 position, Color background = Color::black()) {
    GameObject& object = engine_->CreateGameObject("Camera");
    object.transform().SetPosition(position);
    Camera& camera = *object.AddComponent<Camera>();
    camera.clearFlags = CameraClearFlags::SolidColor;
    camera.backgroundColor = background;
    return camera;
  }

  static std::shared_ptr<Mesh> UnitQuad() {
    // In the xy plane facing -z (towards a camera looking along +z), clockwise from the front.
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices(
        {{-0.5f, -0.5f, 0.f}, {-0.5f, 0.5f, 0.f}, {0.5f, 0.5f, 0.f}, {0.5f, -0.5f, 0.f}});
    mesh->SetUVs({{0.f, 0.f}, {0.f, 1.f}, {1.f, 1.f}, {1.f, 0.f}});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    mesh->RecalculateNormals();
    return mesh;
  }

  static std::shared_ptr<Material> ColorMaterial(Color color, std::string shader = "Unlit/Color") {
    auto material = std::make_shared<Material>(std::move(shader));
    material->SetColor(color);
    return material;
  }

  GameObject& AddQuad(std::shared_ptr<Material> material, Vector3 position,
                      Vector3 scale = Vector3::one()) {
    GameObject& object = engine_->CreateGameObject("Quad");
    object.transform().SetPosition(position);
    object.transform().SetLocalScale(scale);
    object.AddComponent<MeshFilter>()->sharedMesh = UnitQuad();
    // Set as the shared material, so the renderer uses the caller's own object and later changes
    // to it show in the next frame.
    object.AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(material));
    return object;
  }

  // A texture of solid blocks: `colors` laid out left to right, bottom to top in `columns`.
  static std::shared_ptr<Texture2D> BlockTexture(int width, int height, int columns, int rows,
                                                 const std::vector<Color>& colors) {
    auto texture = std::make_shared<Texture2D>(width, height);
    // Multiplying before dividing maps a pixel to its block in whole numbers. In a 32 by 32
    // texture with 2 columns and 2 rows, pixel (20, 5) is in row 5 * 2 / 32 = 0 and column 20 * 2
    // / 32 = 1, so it takes colors[1]. The list needs columns * rows entries.
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        texture->SetPixel(
            x, y,
            colors[static_cast<std::size_t>(y * rows / height * columns + x * columns / width)]);
    // Clamping keeps filtering at the border from mixing in blocks from the opposite edge.
    texture->wrapMode = TextureWrapMode::Clamp;
    // SetPixel changes only the texture's own pixels; Apply makes them due for upload to the
    // device.
    texture->Apply();
    return texture;
  }

 private:
  std::unique_ptr<Engine> engine_;
};

// Within `tolerance` (0..255) on every channel.
inline ::testing::AssertionResult Near(Color32 actual, Color expected, int tolerance = 4) {
  const Color32 e(expected);
  // The parameters are ints, so a difference such as 3 - 10 stays -7 and does not wrap. A
  // difference equal to the tolerance still passes.
  auto off = [&](int a, int b) { return std::abs(a - b) > tolerance; };
  if (off(actual.r, e.r) || off(actual.g, e.g) || off(actual.b, e.b) || off(actual.a, e.a))
    return ::testing::AssertionFailure()
           << "pixel (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b) << ", "
           << int(actual.a) << ") expected (" << int(e.r) << ", " << int(e.g) << ", " << int(e.b)
           << ", " << int(e.a) << ")";
  return ::testing::AssertionSuccess();
}

}  // namespace engine::testing
