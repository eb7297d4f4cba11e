/*
 * Drives the OpenGL device on a shared headless context and judges it by the pixels it reads back.
 * Tests build shaders, meshes and targets, draw or upload, then pass a StartReadback handle to
 * FinishReadback and compare RGBA bytes. Broken shaders are checked through their error text, and
 * video pictures against colours computed on the CPU. The device outlives a single test, so the
 * tests that create resources destroy them at their end.
 */
#include "backends/graphics/gl_graphics_device.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/capture_log_sink.h"
#include "support/headless_graphics_fixture.h"

namespace platform {
namespace {

class GlGraphicsDeviceTest : public ::testing::Test {
 protected:
  // The graphics requirement is stated before the shared device is asked for, and device() may be
  // used only once this has run, since device_ is null until then.
  void SetUp() override {
    ORVANTA_REQUIRE_GRAPHICS();
    device_ = testing_support::SharedHeadlessGraphics().device();
  }
  GraphicsDevice& device() { return *device_; }

 private:
  GraphicsDevice* device_ = nullptr;
};

constexpr std::string_view kVertex = R"(#version 300 es
in vec3 a_position;
void main() { gl_Position = vec4(a_position, 1.0); }
)";
constexpr std::string_view kFragment = R"(#version 300 es
precision mediump float;
uniform vec4 u_color;
out vec4 fragColor;
void main() { fragColor = u_color; }
)";

// One faulty shader pair. The name becomes the suffix of the test's name, while stage and
// fromDriver are texts that must both occur in the error.
struct BrokenShader {
  const char* name;
  std::string_view vertex;
  std::string_view fragment;
  const char* stage;
  const char* fromDriver;  // part of the driver's message
};

class BrokenShaderTest : public GlGraphicsDeviceTest,
                         public ::testing::WithParamInterface<BrokenShader> {};

// The error names the shader and the failing step, and carries the driver's own message.
TEST_P(BrokenShaderTest, ErrorsNameTheShaderAndCarryTheDriversMessage) {
  const BrokenShader& broken = GetParam();
  const ShaderBuild build = device().CreateShader("Test/Broken", broken.vertex, broken.fragment);
  EXPECT_EQ(build.shader, 0u);
  EXPECT_NE(build.error.find("Shader 'Test/Broken'"), std::string::npos) << build.error;
  EXPECT_NE(build.error.find(broken.stage), std::string::npos) << build.error;
  EXPECT_NE(build.error.find(broken.fromDriver), std::string::npos) << build.error;
}

// Each case fails at a different step. The vertex source uses an undeclared name. The fragment
// source assigns an int to a vec4 on its fourth line, hence "0:4" in the driver's message. In the
// link case the fragment shader reads an input that kVertex never writes, which can only be
// noticed when the two are joined.
INSTANTIATE_TEST_SUITE_P(
    Stages, BrokenShaderTest,
    ::testing::Values(
        BrokenShader{"Vertex", "#version 300 es\nvoid main() { gl_Position = undefinedThing; }\n",
                     kFragment, "vertex stage", "undefinedThing"},
        BrokenShader{
            "Fragment", kVertex,
            "#version 300 es\nprecision mediump float;\nout vec4 c;\nvoid main() { c = 1; }\n",
            "fragment stage", "0:4"},
        BrokenShader{"Link", kVertex,
                     "#version 300 es\nprecision mediump float;\nin vec4 v_missing;\nout vec4 c;\n"
                     "void main() { c = v_missing; }\n",
                     "does not link", "v_missing"}),
    [](const auto& info) { return std::string(info.param.name); });

// A draw into a target, read back without waiting; the texels come back row by row from the
// bottom, exactly as drawn and as uploaded.
TEST_F(GlGraphicsDeviceTest, DrawsAndUploadsReadBackAsTheyWereMade) {
  const ShaderBuild build = device().CreateShader("Test/Flat", kVertex, kFragment);
  ASSERT_TRUE(build.error.empty()) << build.error;
  // The size is deliberately not square, so that swapped width and height would show in the row
  // offsets used below.
  const RenderTargetHandle target = device().CreateRenderTarget(8, 4, true);
  const MeshHandle mesh = device().CreateMesh();
  // The lower half of clip space.
  device().UploadMesh(mesh,
                      {{{.position = {-1.f, -1.f, 0.f}},
                        {.position = {-1.f, 0.f, 0.f}},
                        {.position = {1.f, 0.f, 0.f}},
                        {.position = {1.f, -1.f, 0.f}}},
                       {0, 1, 2, 0, 2, 3}},
                      false);
  device().BeginPass(target, {0, 0, 8, 4},
                     {.color = true, .colorValue = {0.f, 0.f, 1.f, 1.f}, .depth = true});
  DrawCall call{.shader = build.shader, .mesh = mesh};
  // The shader has no u_unused; a uniform it does not know must not spoil the draw.
  call.uniforms = {{"u_color", std::array<float, 4>{1.f, 0.f, 0.f, 1.f}}, {"u_unused", 1.f}};
  device().Draw(call);
  const ReadbackHandle readback = device().StartReadback(target, {0, 0, 8, 4});
  ASSERT_NE(readback, 0u);
  // Four bytes for each of 8 x 4 pixels, 128 in all. The mesh spans y from -1 to 0, so it covers
  // the two lower rows, and the top row starts at byte 3 * 8 * 4 = 96.
  std::vector<std::uint8_t> pixels(8 * 4 * 4);
  ASSERT_TRUE(device().FinishReadback(readback, pixels));
  EXPECT_EQ(pixels[0], 255);  // bottom row: red
  EXPECT_EQ(pixels[2], 0);
  EXPECT_EQ(pixels[3 * 8 * 4 + 0], 0);  // top row: the blue clear
  EXPECT_EQ(pixels[3 * 8 * 4 + 2], 255);
  EXPECT_FALSE(device().FinishReadback(readback, pixels)) << "a finished read-back is gone";
  // 16 bytes cannot hold the 128 of the region, so finishing must report failure.
  std::vector<std::uint8_t> tooSmall(16);
  EXPECT_FALSE(device().FinishReadback(device().StartReadback(target, {0, 0, 8, 4}), tooSmall));

  // Uploaded texels of the target's texture read back unchanged.
  std::vector<std::uint8_t> texels(8 * 4 * 4);
  // Since 7 is odd, i * 7 modulo 256 gives 128 different values here, so a flipped row or a
  // swapped channel cannot go unnoticed.
  for (std::size_t i = 0; i < texels.size(); ++i) texels[i] = static_cast<std::uint8_t>(i * 7);
  device().UploadTexture(device().RenderTargetTexture(target), 8, 4, texels);
  ASSERT_TRUE(device().FinishReadback(device().StartReadback(target, {0, 0, 8, 4}), pixels));
  EXPECT_EQ(pixels, texels);

  device().DestroyMesh(mesh);
  device().DestroyShader(build.shader);
  device().DestroyRenderTarget(target);
}

// A picture of a single colour. Width and height are set before the chroma planes are sized,
// because chromaWidth() and chromaHeight() are asked of the picture itself. Matrix and range keep
// their defaults unless the caller changes them.
YuvPlanes Uniform(int width, int height, std::uint8_t y, std::uint8_t u, std::uint8_t v) {
  YuvPlanes picture{.width = width, .height = height};
  picture.y.assign(static_cast<std::size_t>(width) * height, y);
  picture.u.assign(static_cast<std::size_t>(picture.chromaWidth()) * picture.chromaHeight(), u);
  picture.v.assign(picture.u.size(), v);
  return picture;
}

// Reads a whole target into RGBA bytes. It returns a value, so it cannot use ASSERT; after a
// failed read-back the test is marked as failed and goes on with whatever the buffer holds, at
// first zeros.
std::vector<std::uint8_t> ReadAll(GraphicsDevice& device, RenderTargetHandle target, int width,
                                  int height) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
  EXPECT_TRUE(device.FinishReadback(device.StartReadback(target, {0, 0, width, height}), pixels));
  return pixels;
}

// The drawn colours match the published conversion equations of each matrix and range.
TEST_F(GlGraphicsDeviceTest, PicturesAreConvertedByTheirMatrixAndRange) {
  // The factors that turn luma and the centred chroma values into red, green and blue. The two
  // green factors are stored positive and subtracted when the expected colour is computed.
  struct Equations {
    YuvMatrix matrix;
    bool fullRange;
    double luma, rFromCr, gFromCb, gFromCr, bFromCb;
  };
  const Equations equations[] = {
      {YuvMatrix::Bt601, false, 1.164, 1.596, 0.392, 0.813, 2.017},
      {YuvMatrix::Bt709, false, 1.164, 1.793, 0.213, 0.533, 2.112},
      {YuvMatrix::Bt601, true, 1.0, 1.402, 0.344, 0.714, 1.772},
      {YuvMatrix::Bt709, true, 1.0, 1.5748, 0.1873, 0.4681, 1.8556},
  };
  // Black, white and four saturated or mixed colours as Y', Cb, Cr in limited-range terms. The
  // same bytes are also read as full range, where 16 is a dark grey instead of black.
  const std::array<std::uint8_t, 3> colours[] = {
      {16, 128, 128}, {235, 128, 128}, {81, 90, 240},
      {145, 54, 34},  {41, 240, 110},  {126, 160, 100},
  };
  const RenderTargetHandle target = device().CreateRenderTarget(4, 4, false);
  for (const Equations& e : equations) {
    for (const auto& [y, u, v] : colours) {
      YuvPlanes picture = Uniform(4, 4, y, u, v);
      picture.matrix = e.matrix;
      picture.fullRange = e.fullRange;
      device().DrawYuvPicture(target, picture);
      const auto pixels = ReadAll(device(), target, 4, 4);
      // Limited-range luma starts at 16. For 81, 90, 240 in limited BT.601, luma is 1.164 * 65 =
      // 75.7 and cr is 112, so red is 75.7 + 1.596 * 112 = 254.4, while green and blue fall just
      // below 0 and are clamped.
      const double luma = e.luma * (y - (e.fullRange ? 0 : 16));
      const double cb = u - 128.0, cr = v - 128.0;
      const double expected[3] = {luma + e.rFromCr * cr, luma - e.gFromCb * cb - e.gFromCr * cr,
                                  luma + e.bFromCb * cb};
      // Pixel 5 is column 1 of row 1, away from the target's edges. The expected value is clamped
      // because a byte channel cannot leave 0 to 255, and the tolerance of 2 covers rounding and
      // the shortened factors.
      for (int channel = 0; channel < 3; ++channel)
        EXPECT_NEAR(pixels[5 * 4 + channel], std::clamp(expected[channel], 0.0, 255.0), 2.0)
            << "Y'CbCr " << int(y) << " " << int(u) << " " << int(v) << ", channel " << channel
            << (e.matrix == YuvMatrix::Bt709 ? ", BT.709" : ", BT.601")
            << (e.fullRange ? " full" : " limited");
      EXPECT_EQ(pixels[5 * 4 + 3], 255);
    }
  }
  device().DestroyRenderTarget(target);
}

// A picture fills its target at any size, the top of the picture at the top (the last rows read
// back), and the pass it interrupts goes on into its own target.
TEST_F(GlGraphicsDeviceTest, PicturesFillTheirTargetUprightWithoutDisturbingThePass) {
  const ShaderBuild build = device().CreateShader("Test/Flat", kVertex, kFragment);
  ASSERT_TRUE(build.error.empty()) << build.error;
  const MeshHandle mesh = device().CreateMesh();
  // This quad covers all of clip space, so the viewport alone decides which pixels of the pass
  // turn green.
  device().UploadMesh(mesh,
                      {{{.position = {-1.f, -1.f, 0.f}},
                        {.position = {-1.f, 1.f, 0.f}},
                        {.position = {1.f, 1.f, 0.f}},
                        {.position = {1.f, -1.f, 0.f}}},
                       {0, 1, 2, 0, 2, 3}},
                      false);
  const RenderTargetHandle pass = device().CreateRenderTarget(4, 4, true);
  const RenderTargetHandle video = device().CreateRenderTarget(16, 8, false);
  // Two rows: bright on top, dark below; the left column is red.
  YuvPlanes picture = Uniform(4, 2, 16, 128, 128);
  // The first four luma bytes are the top row, as planes are stored from the top down. Raising one
  // V sample afterwards pushes the left part of the picture towards red.
  std::fill(picture.y.begin(), picture.y.begin() + 4, 235);
  picture.v[0] = 240;
  // The pass is confined to a 2 x 2 corner of its 4 x 4 target. The picture is drawn between
  // BeginPass and Draw, so target and viewport must both be back in place for the draw.
  device().BeginPass(pass, {0, 0, 2, 2}, {.color = true, .depth = true});
  device().DrawYuvPicture(video, picture);
  DrawCall call{.shader = build.shader, .mesh = mesh};
  call.uniforms = {{"u_color", std::array<float, 4>{0.f, 1.f, 0.f, 1.f}}};
  device().Draw(call);

  const auto drawn = ReadAll(device(), video, 16, 8);
  auto at = [&](int x, int rowFromBottom, int channel) {
    return drawn[static_cast<std::size_t>((rowFromBottom * 16 + x) * 4 + channel)];
  };
  // Column 12 of 16 falls in the picture's right half, clear of the red chroma. Limited range
  // turns luma 16 into 0 and luma 235 into 1.164 * 219 = 254.9, which rounds to 255.
  EXPECT_EQ(at(12, 0, 1), 0) << "the bottom row of the picture is black";
  EXPECT_EQ(at(12, 7, 1), 255) << "its top row is white";
  EXPECT_GT(at(0, 0, 0), 150) << "the left column is red";
  EXPECT_LT(at(15, 0, 0), 10) << "the right column is not";
  const auto passed = ReadAll(device(), pass, 4, 4);
  EXPECT_EQ(passed[1], 255) << "the draw after the picture lands in the pass's target";
  // Pixel (3, 3) lies outside the 2 x 2 viewport, so the full-size quad must not have reached it.
  EXPECT_EQ(passed[(3 * 4 + 3) * 4 + 1], 0) << "within the pass's viewport";

  auto log = std::make_shared<CaptureLogSink>();
  ScopedLogSink scope(log);
  // One missing chroma byte makes the planes inconsistent with the picture's size. The draw must
  // log an error and leave the target as the earlier picture left it, which is why the old pixels
  // are compared again.
  picture.u.pop_back();
  device().DrawYuvPicture(video, picture);
  EXPECT_TRUE(log->Contains(LogLevel::Error, "planes do not match"));
  EXPECT_EQ(ReadAll(device(), video, 16, 8), drawn) << "nothing drawn";

  device().DestroyMesh(mesh);
  device().DestroyShader(build.shader);
  device().DestroyRenderTarget(pass);
  device().DestroyRenderTarget(video);
}

}  // namespace
}  // namespace platform
