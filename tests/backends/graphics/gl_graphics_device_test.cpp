/*
 * Runs the OpenGL device for real on a shared headless context. One group of tests feeds it
 * shaders that fail at the vertex, fragment or link step and looks for the driver's own words in
 * the error. The other draws into a small target, reads the texels back through a start and finish
 * pair, and then does the same with uploaded texels.
 */
#include "backends/graphics/gl_graphics_device.h"

#include <gtest/gtest.h>

#include "support/headless_graphics_fixture.h"

namespace platform {
namespace {

// The device is borrowed and shared between tests, so a test destroys what it creates. device()
// may be called only after SetUp has filled in the pointer.
class GlGraphicsDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ORVANTA_REQUIRE_GRAPHICS();
    device_ = testing_support::SharedHeadlessGraphics().device();
  }
  GraphicsDevice& device() { return *device_; }

 private:
  GraphicsDevice* device_ = nullptr;
};

// The text starts right behind the opening bracket because #version has to be on the first line of
// a shader. Positions go straight to clip space, with no matrix.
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

// "0:4" is the place of the error: the integer assigned to a vec4 stands on the fourth line. In
// the link case both stages compile alone, but the vertex stage never writes v_missing.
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
  // The target is cleared to blue first. The quad spans y from -1 to 0, so it covers the lower two
  // of the four rows and leaves the upper two blue.
  device().BeginPass(target, {0, 0, 8, 4},
                     {.color = true, .colorValue = {0.f, 0.f, 1.f, 1.f}, .depth = true});
  DrawCall call{.shader = build.shader, .mesh = mesh};
  // The shader has no u_unused; a draw has to put up with a value it cannot place.
  call.uniforms = {{"u_color", std::array<float, 4>{1.f, 0.f, 0.f, 1.f}}, {"u_unused", 1.f}};
  device().Draw(call);
  const ReadbackHandle readback = device().StartReadback(target, {0, 0, 8, 4});
  ASSERT_NE(readback, 0u);
  std::vector<std::uint8_t> pixels(8 * 4 * 4);
  ASSERT_TRUE(device().FinishReadback(readback, pixels));
  EXPECT_EQ(pixels[0], 255);  // bottom row: red
  EXPECT_EQ(pixels[2], 0);
  // Row 3 is the top one, as rows count from the bottom; it starts at byte 3 * 8 * 4 = 96.
  EXPECT_EQ(pixels[3 * 8 * 4 + 0], 0);  // top row: the blue clear
  EXPECT_EQ(pixels[3 * 8 * 4 + 2], 255);
  EXPECT_FALSE(device().FinishReadback(readback, pixels)) << "a finished read-back is gone";
  std::vector<std::uint8_t> tooSmall(16);
  // The region needs 8 * 4 * 4 = 128 bytes, so a buffer of 16 must be refused and not overrun.
  EXPECT_FALSE(device().FinishReadback(device().StartReadback(target, {0, 0, 8, 4}), tooSmall));

  // Uploaded texels of the target's texture read back unchanged.
  std::vector<std::uint8_t> texels(8 * 4 * 4);
  // The values wrap at 256, yet all 128 differ because 7 is odd, so any swapped row or channel
  // shows.
  for (std::size_t i = 0; i < texels.size(); ++i) texels[i] = static_cast<std::uint8_t>(i * 7);
  device().UploadTexture(device().RenderTargetTexture(target), 8, 4, texels);
  ASSERT_TRUE(device().FinishReadback(device().StartReadback(target, {0, 0, 8, 4}), pixels));
  EXPECT_EQ(pixels, texels);

  device().DestroyMesh(mesh);
  device().DestroyShader(build.shader);
  device().DestroyRenderTarget(target);
}

}  // namespace
}  // namespace platform
