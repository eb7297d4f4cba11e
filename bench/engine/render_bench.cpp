// A phone-sized frame (720 x 1280) with a camera background, 100 textured meshes and an
// interface of 50 elements (20 of them texts), drawn headless by the engine and by a minimal
// hand-written OpenGL ES loop issuing the same draws, side by side in each iteration; and the
// cost a screen read-back adds to the engine's frame.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "backends/text/freetype_font_service.h"
#include "engine/core/transform.h"
#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "support/headless_graphics_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;
// The counts are shared by both sides, so a change here alters the engine's scene and the
// hand-written loop together. kImages + kTexts are the 50 interface elements.
constexpr int kWidth = 720;
constexpr int kHeight = 1280;
constexpr int kMeshes = 100;
constexpr int kImages = 30;
constexpr int kTexts = 20;

// The pattern follows from the pixel index alone, so runs draw the same picture. The casts keep
// the low eight bits: pixel 7 gets red 7 * 37 = 259, stored as 3, green 77 and blue 7.
std::shared_ptr<engine::Texture2D> NoiseTexture(int width, int height) {
  auto texture = std::make_shared<engine::Texture2D>(width, height);
  std::vector<engine::Color32> pixels(static_cast<std::size_t>(width) * height);
  for (std::size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = {static_cast<std::uint8_t>(i * 37), static_cast<std::uint8_t>(i * 11),
                 static_cast<std::uint8_t>(i), 255};
  texture->SetPixels32(pixels);
  texture->Apply();
  return texture;
}

// Faces do not share corners: 6 faces of 4 vertices make 24 vertices and 36 indices, so each face
// carries the full 0 to 1 texture square. Face 3, for example, has axis 1 and side 0.5: y is fixed
// at 0.5, a goes to z and b to x.
std::shared_ptr<engine::Mesh> Cube() {
  auto mesh = std::make_shared<engine::Mesh>();
  std::vector<engine::Vector3> vertices;
  std::vector<engine::Vector2> uv;
  std::vector<int> triangles;
  for (int face = 0; face < 6; ++face) {
    const int axis = face / 2;
    const float side = face % 2 ? 0.5f : -0.5f;
    // Taken before the four corners are appended, so it is the index of this face's first corner.
    const int base = static_cast<int>(vertices.size());
    for (int corner = 0; corner < 4; ++corner) {
      const float a = (corner == 1 || corner == 2) ? 0.5f : -0.5f;
      const float b = (corner >= 2) ? 0.5f : -0.5f;
      engine::Vector3 p;
      p[axis] = side;
      p[(axis + 1) % 3] = a;
      p[(axis + 2) % 3] = b;
      vertices.push_back(p);
      uv.push_back({a + 0.5f, b + 0.5f});
    }
    triangles.insert(triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  mesh->SetVertices(vertices);
  mesh->SetUVs(uv);
  mesh->SetTriangles(triangles);
  mesh->RecalculateNormals();
  return mesh;
}

// Both anchors and the pivot are the same corner, {0, 0}, so the rectangle's x, y and size pass
// straight through as position and size delta. The caller gets the rect transform back to reach
// the game object and add what is to be drawn.
engine::RectTransform& Element(engine::Engine& e, engine::GameObject& parent, engine::Rect pixels) {
  engine::GameObject& object = e.CreateGameObject("Element");
  object.transform().SetParent(&parent.transform(), false);
  engine::RectTransform& rect = engine::RectTransform::Of(object);
  rect.SetAnchorMin({0.f, 0.f});
  rect.SetAnchorMax({0.f, 0.f});
  rect.SetPivot({0.f, 0.f});
  rect.SetSizeDelta(pixels.size());
  rect.SetAnchoredPosition({pixels.x, pixels.y});
  return rect;
}

// The engine's side: the scene, built once.
struct EngineFrame {
  // Declared before the engine because members are destroyed in reverse order: the engine is given
  // a raw pointer to the fonts, and they must outlive it.
  std::unique_ptr<platform::FreeTypeFontService> fonts;
  std::unique_ptr<engine::Engine> e;

  // Needs a graphics device, which BM_PhoneFrame checks before it builds this.
  EngineFrame() {
    auto opened =
        platform::FreeTypeFontService::Open(platform::FreeTypeFontService::InstalledFontsFolder());
    // If the fonts cannot be opened the pointer stays null, and null is what the engine receives
    // as its font service.
    if (opened) fonts = std::move(opened).Value();
    platform::Services services;
    services.graphics = testing_support::SharedHeadlessGraphics().device();
    services.fonts = fonts.get();
    e = std::make_unique<engine::Engine>(services);
    e->screen().SetResolution(kWidth, kHeight);

    engine::GameObject& cameraObject = e->CreateGameObject("Camera");
    cameraObject.transform().SetPosition({0.f, 0.f, -20.f});
    auto& camera = *cameraObject.AddComponent<engine::Camera>();
    camera.clearFlags = engine::CameraClearFlags::SolidColor;
    camera.backgroundTexture = NoiseTexture(640, 480);

    auto cube = Cube();
    auto texture = NoiseTexture(256, 256);
    // Ten columns by ten rows. Mesh 37 is in column 7, row 3, at x = 7 - 4.5 = 2.5 and y = 3 * 1.6
    // - 7 = -2.2, turned 259 degrees about y.
    for (int i = 0; i < kMeshes; ++i) {
      engine::GameObject& object = e->CreateGameObject("Mesh");
      object.transform().SetPosition(
          {static_cast<float>(i % 10) - 4.5f, static_cast<float>(i / 10) * 1.6f - 7.f, 0.f});
      object.transform().SetEulerAngles({20.f, static_cast<float>(i * 7), 0.f});
      object.transform().SetLocalScale({0.7f, 0.7f, 0.7f});
      object.AddComponent<engine::MeshFilter>()->sharedMesh = cube;
      // A material per mesh, over one shared cube and one shared texture, gives every mesh its own
      // colour: green falls from 1 to 0.505 at mesh 99. The hand-written loop sets the same
      // colours as a uniform.
      auto material = std::make_shared<engine::Material>("Unlit/Texture");
      material->SetMainTexture(texture);
      material->SetColor({1.f, 1.f - i * 0.005f, 1.f, 1.f});
      object.AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
    }

    engine::GameObject& canvas = e->CreateGameObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    auto sprite =
        engine::Sprite::Create(NoiseTexture(64, 64), {0.f, 0.f, 64.f, 64.f}, {0.5f, 0.5f});
    // Five columns by six rows, the integer division giving the row: image 7 lies at x = 20 + 2 *
    // 140 = 300, y = 40 + 200 = 240. Odd images get the sprite and even ones go without, so
    // neighbours in creation order differ in what they draw from.
    for (int i = 0; i < kImages; ++i) {
      auto& image =
          *Element(*e, canvas, {20.f + (i % 5) * 140.f, 40.f + (i / 5) * 200.f, 120.f, 60.f})
               .gameObject()
               .AddComponent<engine::Image>();
      image.color = {0.2f, 0.4f, 0.8f, 0.9f};
      if (i % 2) image.SetSprite(sprite);
    }
    // Four columns by five rows, set between the rows of images: in the first row images span y 40
    // to 100 and texts 110 to 150, and both repeat every 200 pixels, so the two kinds do not
    // overlap.
    for (int i = 0; i < kTexts; ++i) {
      auto& text =
          *Element(*e, canvas, {20.f + (i % 4) * 175.f, 110.f + (i / 4) * 200.f, 170.f, 40.f})
               .gameObject()
               .AddComponent<engine::Text>();
      text.SetFontSize(24.f);
      text.SetText("Item " + std::to_string(i + 1) + " of 50");
    }
    // One untimed frame, so that first-use work stays out of the measurements and the render
    // system has a draw count for BM_PhoneFrame to read.
    e->Tick(1.0 / 60.0);
    glFinish();
  }

  // Returns the wall time of one frame in milliseconds. glFinish waits until the GL commands are
  // complete, so the time covers the drawing itself and not just its submission. With readBack,
  // the request before the tick and the completion after it both fall inside the timed stretch.
  double Frame(bool readBack) {
    const auto start = Clock::now();
    if (readBack)
      e->system<engine::RenderSystem>().CaptureScreen(
          engine::CaptureSource::Screen,
          [](const engine::CapturedFrame& f) { benchmark::DoNotOptimize(f.pixels.data()); });
    e->Tick(1.0 / 60.0);
    glFinish();
    if (readBack) e->system<engine::RenderSystem>().FinishCaptures();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  }
};

GLuint Program(const char* vertex, const char* fragment) {
  auto stage = [](GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
  };
  const GLuint program = glCreateProgram();
  glAttachShader(program, stage(GL_VERTEX_SHADER, vertex));
  glAttachShader(program, stage(GL_FRAGMENT_SHADER, fragment));
  // Locations bound by name take effect at the next link, so these calls must come before
  // glLinkProgram. The numbers 0, 1 and 2 are the ones MakeBuffers uses for its attribute
  // pointers.
  glBindAttribLocation(program, 0, "a_position");
  glBindAttribLocation(program, 1, "a_uv");
  glBindAttribLocation(program, 2, "a_color");
  glLinkProgram(program);
  return program;
}

// The #version directive must be the very first thing in the source, so the text starts right
// after the opening parenthesis.
constexpr const char* kVertex = R"(#version 300 es
in vec3 a_position; in vec2 a_uv; in vec4 a_color;
uniform mat4 u_mvp;
out vec2 v_uv; out vec4 v_color;
void main() { v_uv = a_uv; v_color = a_color; gl_Position = u_mvp * vec4(a_position, 1.0); })";
// u_texture is not set from the C++ side: a sampler uniform starts at 0, which is the unit Frame
// makes active with GL_TEXTURE0.
constexpr const char* kFragment = R"(#version 300 es
precision mediump float;
in vec2 v_uv; in vec4 v_color;
uniform sampler2D u_texture; uniform vec4 u_color;
out vec4 fragColor;
void main() { fragColor = texture(u_texture, v_uv) * v_color * u_color; })";

// Plain GL names, so a copy refers to the same GL objects. count is the number of indices, not of
// vertices.
struct Buffers {
  GLuint array = 0, vertices = 0, indices = 0;
  GLsizei count = 0;
};

// 9 floats a vertex: position, uv, colour; quads of two triangles.
Buffers MakeBuffers(const std::vector<float>& vertices, GLenum usage) {
  Buffers b;
  glGenVertexArrays(1, &b.array);
  // Bound first, because the index buffer binding and the attribute pointers set below are
  // recorded in the bound vertex array. A draw then has to bind just this array.
  glBindVertexArray(b.array);
  glGenBuffers(1, &b.vertices);
  glBindBuffer(GL_ARRAY_BUFFER, b.vertices);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
               vertices.data(), usage);
  std::vector<std::uint32_t> indices;
  // 36 is 4 vertices of 9 floats. Six quads are 216 floats, giving q from 0 to 5 and 36 indices;
  // quad 1 uses 4, 5, 6 and 4, 6, 7. The corners must therefore come in order around the quad, as
  // AddQuad writes them.
  for (std::uint32_t q = 0; q < vertices.size() / 36; ++q)
    indices.insert(indices.end(), {q * 4, q * 4 + 1, q * 4 + 2, q * 4, q * 4 + 2, q * 4 + 3});
  glGenBuffers(1, &b.indices);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.indices);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4), indices.data(),
               GL_STATIC_DRAW);
  // A vertex takes 36 bytes: position at byte 0, uv at 12, colour at 20. These must agree with the
  // order in which AddQuad appends its floats.
  const GLsizei stride = 9 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(5 * sizeof(float)));
  // Unbound so that a later index buffer binding cannot replace the one recorded in this array.
  glBindVertexArray(0);
  b.count = static_cast<GLsizei>(indices.size());
  return b;
}

// Appends 36 floats, one quad for MakeBuffers. The alpha of 0.9 has a visible effect just for the
// interface, as Frame draws the background and the cubes with blending off.
void AddQuad(std::vector<float>& out, float x0, float y0, float x1, float y1, float z) {
  const float corners[4][4] = {{x0, y0, 0, 0}, {x0, y1, 0, 1}, {x1, y1, 1, 1}, {x1, y0, 1, 0}};
  for (const auto& c : corners)
    out.insert(out.end(), {c[0], c[1], z, c[2], c[3], 1.f, 1.f, 1.f, 0.9f});
}

GLuint Texture(int width, int height) {
  std::vector<std::uint8_t> texels(static_cast<std::size_t>(width) * height * 4);
  for (std::size_t i = 0; i < texels.size(); ++i) texels[i] = static_cast<std::uint8_t>(i * 13);
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  // The default minifying filter expects mipmaps, and only level 0 is uploaded; without this line
  // the texture would be incomplete and would not sample its texels.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               texels.data());
  return texture;
}

// The same draws by hand: a background quad, 100 cubes with their own matrix and colour, and
// the interface as one vertex buffer rewritten each frame and drawn in as many runs as the
// engine's.
struct HandWrittenFrame {
  // The member initializers call GL, so a context must be current before construction. They run in
  // declaration order: program has to stay above mvp and tint, which look up their locations in
  // it.
  GLuint program = Program(kVertex, kFragment);
  GLuint framebuffer = 0, color = 0, depth = 0;
  GLuint background = Texture(640, 480), meshTexture = Texture(256, 256), white = Texture(1, 1),
         atlas = Texture(512, 512);
  Buffers fullScreen, cube, ui;
  std::vector<float> uiVertices;
  int uiRuns = 1;
  GLint mvp = glGetUniformLocation(program, "u_mvp");
  GLint tint = glGetUniformLocation(program, "u_color");

  // At least one run is kept because Frame divides by uiRuns: with 101 engine draws BM_PhoneFrame
  // passes 0, and this makes it 1.
  explicit HandWrittenFrame(int interfaceRuns, int interfaceQuads)
      : uiRuns(std::max(1, interfaceRuns)) {
    glGenTextures(1, &color);
    glBindTexture(GL_TEXTURE_2D, color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kWidth, kHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, kWidth, kHeight);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    std::vector<float> quad;
    // With the identity matrix, corners at -1 and 1 cover the whole viewport.
    AddQuad(quad, -1.f, -1.f, 1.f, 1.f, 0.f);
    fullScreen = MakeBuffers(quad, GL_STATIC_DRAW);
    std::vector<float> cubeVertices;
    // Six parallel quads at depths from -0.25 to 0.25, not a closed box; what matches the engine's
    // cube is the load of 24 vertices and 36 indices.
    for (int face = 0; face < 6; ++face)
      AddQuad(cubeVertices, -0.5f, -0.5f, 0.5f, 0.5f, face * 0.1f - 0.25f);
    cube = MakeBuffers(cubeVertices, GL_STATIC_DRAW);
    // Twenty quads a row, 0.1 apart and 0.08 wide, so they do not overlap. Quad 45 is at x = 5 /
    // 10 - 1 = -0.5 and y = 2 / 10 - 1 = -0.8.
    for (int q = 0; q < interfaceQuads; ++q) {
      const float x = static_cast<float>(q % 20) / 10.f - 1.f,
                  y = static_cast<float>(q / 20) / 10.f - 1.f;
      AddQuad(uiVertices, x, y, x + 0.08f, y + 0.08f, 0.f);
    }
    ui = MakeBuffers(uiVertices, GL_DYNAMIC_DRAW);
    // Waits for the uploads, so the first timed frame does not pay for them.
    glFinish();
  }

  // The engine draws between two calls of this, so the frame sets its target, viewport, program,
  // depth and blend switches anew instead of relying on what the last call left.
  double Frame() {
    const auto start = Clock::now();
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0.f, 0.f, 0.f, 1.f);
    // glClear obeys the depth mask: if it were left off, the depth buffer would keep its old
    // contents.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glUseProgram(program);
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const float opaque[4] = {1.f, 1.f, 1.f, 1.f};
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_BLEND);
    // With the test off no depth is written either. The background's window depth would be 0.5, in
    // front of the meshes at about 0.75, and would hide them under a less-than test.
    glDisable(GL_DEPTH_TEST);
    glUniformMatrix4fv(mvp, 1, GL_FALSE, identity);
    glUniform4fv(tint, 1, opaque);
    glBindTexture(GL_TEXTURE_2D, background);
    glBindVertexArray(fullScreen.array);
    glDrawElements(GL_TRIANGLES, fullScreen.count, GL_UNSIGNED_INT, nullptr);

    glEnable(GL_DEPTH_TEST);
    glBindTexture(GL_TEXTURE_2D, meshTexture);
    glBindVertexArray(cube.array);
    for (int i = 0; i < kMeshes; ++i) {
      // Column by column, as GL expects without transposing: the scale is on the diagonal and the
      // last four values hold the translation. Mesh 37 moves to x = 7 * 0.18 - 0.9 = 0.36 and y =
      // 3 * 0.18 - 0.9 = -0.36.
      float matrix[16] = {0.05f,
                          0,
                          0,
                          0,
                          0,
                          0.03f,
                          0,
                          0,
                          0,
                          0,
                          0.05f,
                          0,
                          (i % 10) * 0.18f - 0.9f,
                          (i / 10) * 0.18f - 0.9f,
                          0.5f,
                          1};
      // This local hides the member of the same name, which is the framebuffer's texture.
      const float color[4] = {1.f, 1.f - i * 0.005f, 1.f, 1.f};
      glUniformMatrix4fv(mvp, 1, GL_FALSE, matrix);
      glUniform4fv(tint, 1, color);
      glDrawElements(GL_TRIANGLES, cube.count, GL_UNSIGNED_INT, nullptr);
    }

    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: source alpha 0.9 over 1
    // gives 0.9 + 0.1 = 1, where the colour factors would give 0.81 + 0.1 = 0.91.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, ui.vertices);
    // Rewrites the whole buffer in place. uiVertices must keep the size it had when MakeBuffers
    // allocated the storage, as GL rejects a write past the end.
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(uiVertices.size() * sizeof(float)),
                    uiVertices.data());
    glBindVertexArray(ui.array);
    glUniformMatrix4fv(mvp, 1, GL_FALSE, identity);
    // Rounded down to a multiple of 6, so no run splits a quad. With 270 quads there are 1620
    // indices; 7 runs give 231, rounded to 228, and the last run takes the remaining 252. With
    // more runs than quads this is 0 and the last run draws everything.
    const GLsizei perRun = ui.count / uiRuns / 6 * 6;
    for (int run = 0; run < uiRuns; ++run) {
      glBindTexture(GL_TEXTURE_2D, run % 2 ? atlas : white);
      const GLsizei count = run + 1 == uiRuns ? ui.count - perRun * run : perRun;
      // The offset is in bytes, 4 for each index: run 2 of the example starts at 228 * 2 * 4 =
      // 1824.
      glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                     reinterpret_cast<const void*>(static_cast<std::size_t>(perRun) * run * 4));
    }
    glBindVertexArray(0);
    glFinish();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  }
};

// The library's own time per iteration covers three frames together, one of them with a read-back,
// so the counters are the figures to compare.
void BM_PhoneFrame(benchmark::State& state) {
  if (!testing_support::SharedHeadlessGraphics().device()) {
    state.SkipWithError(
        ("No OpenGL ES device: " + testing_support::SharedHeadlessGraphics().error()).c_str());
    return;
  }
  EngineFrame engineFrame;
  // Read after the constructor's frame and before the loop. The hand-written side is built from
  // this count, so the engine's scene must come first.
  const int draws = engineFrame.e->system<engine::RenderSystem>().drawCalls();
  // Background and meshes are one draw each; the rest are interface runs. 30 rectangles and
  // about 12 glyphs for each text.
  HandWrittenFrame hand(draws - 1 - kMeshes, kImages + kTexts * 12);
  double engineMs = 0, handMs = 0, readBackMs = 0;
  for (auto _ : state) {
    engineMs += engineFrame.Frame(false);
    handMs += hand.Frame();
    readBackMs += engineFrame.Frame(true);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["engine_ms"] = engineMs / n;
  state.counters["hand_ms"] = handMs / n;
  state.counters["ratio"] = engineMs / handMs;
  // Both sums are over the same number of frames, so their difference is the cost of the read-back
  // alone; noise can push a small one below zero.
  state.counters["readback_added_ms"] = (readBackMs - engineMs) / n;
  state.counters["draws"] = draws;
}
// The library picks the number of iterations to fill three seconds and may call the function
// several times to find it, building both scenes anew in each call.
BENCHMARK(BM_PhoneFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
