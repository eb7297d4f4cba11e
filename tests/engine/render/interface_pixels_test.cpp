// Pixels of interface canvases and camera backgrounds, compared with the rectangles the
// interface model and the fit rules give.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "backends/text/freetype_font_service.h"
#include "engine/render/sprite.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "render_fixture.h"

namespace engine::testing {
namespace {

class InterfacePixelsTest : public RenderFixture {
 protected:
  GameObject& AddCanvas() {
    GameObject& object = engine().CreateGameObject("Canvas");
    object.AddComponent<Canvas>();
    return object;
  }

  // An element whose rectangle is `pixels` of the screen (anchored at the canvas's lower left).
  GameObject& AddElement(GameObject& parent, const Rect& pixels) {
    GameObject& object = engine().CreateGameObject("Element");
    object.transform().SetParent(&parent.transform(), false);
    RectTransform& rect = RectTransform::Of(object);
    rect.SetAnchorMin({0.f, 0.f});
    rect.SetAnchorMax({0.f, 0.f});
    rect.SetPivot({0.f, 0.f});
    rect.SetSizeDelta(pixels.size());
    rect.SetAnchoredPosition({pixels.x, pixels.y});
    return object;
  }

  Image& AddImage(GameObject& parent, const Rect& pixels, Color color) {
    Image& image = *AddElement(parent, pixels).AddComponent<Image>();
    image.color = color;
    return image;
  }

  // Every pixel whose centre lies inside `area` has `inside`; every pixel of `around` whose
  // centre lies outside it has `outside`.
  static void ExpectArea(const CapturedFrame& frame, const Rect& area, Color inside, Color outside,
                         const Rect& around) {
    int wrong = 0;
    for (int y = static_cast<int>(around.yMin()); y < static_cast<int>(around.yMax()); ++y)
      for (int x = static_cast<int>(around.xMin()); x < static_cast<int>(around.xMax()); ++x) {
        const bool in = area.Contains({x + 0.5f, y + 0.5f});
        if (!Near(Pixel(frame, x, y), in ? inside : outside)) {
          if (++wrong <= 3)
            ADD_FAILURE() << "at " << x << ", " << y << ": "
                          << Near(Pixel(frame, x, y), in ? inside : outside).message();
        }
      }
    EXPECT_EQ(wrong, 0);
  }

  static Rect WholeScreen() { return {0.f, 0.f, kWidth, kHeight}; }
};

TEST_F(InterfacePixelsTest, AnImageCoversExactlyItsRectangle) {
  GameObject& canvas = AddCanvas();
  AddImage(canvas, {10.f, 12.f, 24.f, 16.f}, Color::red());
  ExpectArea(Frame(), {10.f, 12.f, 24.f, 16.f}, Color::red(), Color::black(), WholeScreen());
}

// Rounded corners follow their quarter circles: every pixel farther than a pixel inside the arc is
// the image's, every pixel farther than a pixel outside it is the background's.
TEST_F(InterfacePixelsTest, ACornerRadiusRoundsTheImagesCornersAlongTheirArcs) {
  GameObject& canvas = AddCanvas();
  const Rect area{10.f, 10.f, 50.f, 36.f};
  constexpr float kRadius = 12.f;
  AddImage(canvas, area, Color::red()).cornerRadius = kRadius;
  const CapturedFrame frame = Frame();
  int wrong = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const Vector2 p{x + 0.5f, y + 0.5f};
      // The distance outside the rounded shape (negative inside).
      const Vector2 nearest{std::clamp(p.x, area.xMin() + kRadius, area.xMax() - kRadius),
                            std::clamp(p.y, area.yMin() + kRadius, area.yMax() - kRadius)};
      const float outside = (p - nearest).Magnitude() - kRadius;
      if (std::abs(outside) < 1.f) continue;
      if (!Near(Pixel(frame, x, y), outside < 0.f ? Color::red() : Color::black()) && ++wrong <= 3)
        ADD_FAILURE() << "at " << x << ", " << y;
    }
  EXPECT_EQ(wrong, 0);
}

struct FillCase {
  const char* name;
  FillMethod method;
  int origin;
  float amount;
  Rect covered;  // of the 40 x 20 image at (20, 20)
};

class FilledImageTest : public InterfacePixelsTest,
                        public ::testing::WithParamInterface<FillCase> {};

TEST_P(FilledImageTest, AFilledImageCoversItsFilledPart) {
  const FillCase& fill = GetParam();
  GameObject& canvas = AddCanvas();
  Image& image = AddImage(canvas, {20.f, 20.f, 40.f, 20.f}, Color::green());
  image.type = ImageType::Filled;
  image.fillMethod = fill.method;
  image.fillOrigin = fill.origin;
  image.SetFillAmount(fill.amount);
  ExpectArea(Frame(), fill.covered, Color::green(), Color::black(), {18.f, 18.f, 44.f, 24.f});
}

INSTANTIATE_TEST_SUITE_P(
    Fills, FilledImageTest,
    ::testing::Values(
        FillCase{"HorizontalFromLeft", FillMethod::Horizontal, 0, 0.25f, {20.f, 20.f, 10.f, 20.f}},
        FillCase{"HorizontalFromRight", FillMethod::Horizontal, 1, 0.5f, {40.f, 20.f, 20.f, 20.f}},
        FillCase{"VerticalFromBottom", FillMethod::Vertical, 0, 0.5f, {20.f, 20.f, 40.f, 10.f}},
        // Half of a full turn from the bottom, clockwise: the left half.
        FillCase{"RadialHalfTurn", FillMethod::Radial360, 0, 0.5f, {20.f, 20.f, 20.f, 20.f}},
        FillCase{"Empty", FillMethod::Horizontal, 0, 0.f, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A sliced sprite keeps its 4-pixel red border unstretched around a stretched green middle.
TEST_F(InterfacePixelsTest, ASlicedImageKeepsItsBorders) {
  auto texture = std::make_shared<Texture2D>(12, 12);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x)
      texture->SetPixel(x, y, (x < 4 || x >= 8 || y < 4 || y >= 8) ? Color::red() : Color::green());
  texture->wrapMode = TextureWrapMode::Clamp;
  texture->Apply();
  auto sprite = Sprite::Create(texture, {0.f, 0.f, 12.f, 12.f}, {0.5f, 0.5f});
  sprite->SetBorder({4.f, 4.f, 4.f, 4.f});
  GameObject& canvas = AddCanvas();
  Image& image = AddImage(canvas, {10.f, 10.f, 50.f, 40.f}, Color::white());
  image.SetSprite(sprite);
  image.type = ImageType::Sliced;
  const CapturedFrame frame = Frame();
  // Sampling between texels blends at the seams; look a pixel away from them.
  EXPECT_TRUE(Near(Pixel(frame, 11, 30), Color::red()));
  EXPECT_TRUE(Near(Pixel(frame, 58, 30), Color::red()));
  EXPECT_TRUE(Near(Pixel(frame, 35, 11), Color::red()));
  EXPECT_TRUE(Near(Pixel(frame, 35, 48), Color::red()));
  // The middle four texels stretch over 36 x 26 pixels: blended half a texel in from each seam.
  ExpectArea(frame, {20.f, 20.f, 30.f, 20.f}, Color::green(), Color::green(),
             {20.f, 20.f, 30.f, 20.f});
  EXPECT_TRUE(Near(Pixel(frame, 8, 30), Color::black()));
}

// Group alphas multiply: 0.5 over 0.5 leaves a quarter of the white image over black.
TEST_F(InterfacePixelsTest, CanvasGroupAlphaFadesTheSubtree) {
  GameObject& canvas = AddCanvas();
  GameObject& group = AddElement(canvas, {0.f, 0.f, 80.f, 60.f});
  group.AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  GameObject& inner = AddElement(group, {0.f, 0.f, 80.f, 60.f});
  inner.AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  AddImage(inner, {20.f, 20.f, 20.f, 20.f}, Color::white());
  AddImage(canvas, {50.f, 20.f, 20.f, 20.f}, Color::white());
  const CapturedFrame frame = Frame();
  EXPECT_TRUE(Near(Pixel(frame, 30, 30), {0.25f, 0.25f, 0.25f, 1.f}));
  EXPECT_TRUE(Near(Pixel(frame, 60, 30), Color::white()));
}

TEST_F(InterfacePixelsTest, ARectMaskClipsWhatLiesBelowIt) {
  GameObject& canvas = AddCanvas();
  GameObject& mask = AddElement(canvas, {20.f, 20.f, 20.f, 20.f});
  mask.AddComponent<RectMask2D>();
  AddImage(mask, {-10.f, -10.f, 60.f, 30.f}, Color::blue());
  ExpectArea(Frame(), {20.f, 20.f, 20.f, 20.f}, Color::blue(), Color::black(), WholeScreen());
}

TEST_F(InterfacePixelsTest, AScreenCaptureWithoutTheInterfaceShowsOnlyWhatCamerasDrew) {
  AddCamera({0.f, 0.f, -5.f}, Color::blue());
  AddImage(AddCanvas(), {0.f, 0.f, 40.f, 60.f}, Color::red());
  CapturedFrame without;
  renderer().CaptureScreen(CaptureSource::ScreenWithoutInterface,
                           [&](const CapturedFrame& f) { without = f; });
  const CapturedFrame with = Frame();
  EXPECT_TRUE(Near(Pixel(with, 10, 30), Color::red()));
  EXPECT_TRUE(Near(Pixel(without, 10, 30), Color::blue()));
  EXPECT_TRUE(Near(Pixel(with, 70, 30), Color::blue()));
}

TEST_F(InterfacePixelsTest, ReadBacksArriveAtALaterFrameWithoutWaiting) {
  AddImage(AddCanvas(), {0.f, 0.f, 80.f, 60.f}, Color::green());
  int delivered = 0;
  renderer().CaptureScreen(CaptureSource::Screen, [&](const CapturedFrame& f) {
    ++delivered;
    EXPECT_TRUE(Near(Pixel(f, 40, 30), Color::green()));
  });
  engine().Tick(1.0 / 60.0);
  EXPECT_EQ(delivered, 0);
  EXPECT_EQ(renderer().capturesInFlight(), 1u);
  // The device finishes on its own time; no frame waits for it.
  for (int frame = 0; frame < 100 && delivered == 0; ++frame) engine().Tick(1.0 / 60.0);
  EXPECT_EQ(delivered, 1);
}

class TextPixelsTest : public InterfacePixelsTest {
 protected:
  void SetUp() override {
    static const auto fonts =
        platform::FreeTypeFontService::Open(platform::FreeTypeFontService::InstalledFontsFolder());
    if (!fonts) GTEST_SKIP() << "The interface fonts are not installed: " << fonts.Error();
    ORVANTA_REQUIRE_GRAPHICS();
    platform::Services services;
    services.graphics = testing_support::SharedHeadlessGraphics().device();
    services.fonts = fonts.Value().get();
    MakeEngine(services);
  }
};

// Counts the inked pixels and where they lie.
struct Ink {
  int count = 0;
  Rect bounds;
};
Ink InkOf(const CapturedFrame& frame) {
  Ink ink;
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (int y = 0; y < frame.height; ++y)
    for (int x = 0; x < frame.width; ++x)
      if (frame.pixels[static_cast<std::size_t>(y) * frame.width + x].r > 64) {
        ++ink.count;
        x0 = std::min(x0, float(x)), y0 = std::min(y0, float(y));
        x1 = std::max(x1, float(x + 1)), y1 = std::max(y1, float(y + 1));
      }
  if (ink.count) ink.bounds = Rect::MinMaxRect(x0, y0, x1, y1);
  return ink;
}

TEST_F(TextPixelsTest, TextInkLiesInsideItsRectangleAndFollowsTheText) {
  GameObject& canvas = AddCanvas();
  const Rect area{8.f, 20.f, 64.f, 24.f};
  Text& text = *AddElement(canvas, area).AddComponent<Text>();
  text.SetFontSize(14.f);
  text.SetAlignment(TextAnchor::MiddleCenter);
  text.SetText("Loading");
  const CapturedFrame first = Frame();
  const Ink ink = InkOf(first);
  ASSERT_GT(ink.count, 20);
  EXPECT_GE(ink.bounds.xMin(), area.xMin());
  EXPECT_LE(ink.bounds.xMax(), area.xMax());
  EXPECT_GE(ink.bounds.yMin(), area.yMin());
  EXPECT_LE(ink.bounds.yMax(), area.yMax());
  // Centred: about as much room on the left as on the right.
  EXPECT_NEAR(ink.bounds.center().x, area.center().x, 3.f);

  text.SetText("Wird geladen");
  const CapturedFrame second = Frame();
  EXPECT_NE(first.pixels, second.pixels);
  EXPECT_GT(InkOf(second).bounds.width, ink.bounds.width);
}

struct FitCase {
  const char* name;
  BackgroundFit fit;
  Vector2 point;  // fraction of the screen
  Color expected;
};

class BackgroundFitTest : public RenderFixture, public ::testing::WithParamInterface<FitCase> {};

// A 2:1 picture of four columns (red, green, blue, yellow) behind an 80 x 60 (4:3) screen.
// Fill shows the middle two thirds of its width over the whole screen; Fit shows all of it in a
// band two thirds of the screen high; Stretch shows all of it over the whole screen.
TEST_P(BackgroundFitTest, TheBackgroundCoversTheScreenAsItsFitSays) {
  const FitCase& fit = GetParam();
  Camera& camera = AddCamera({0.f, 0.f, -5.f}, Color::magenta());
  camera.backgroundTexture =
      BlockTexture(200, 100, 4, 1, {Color::red(), Color::green(), Color::blue(), Color::yellow()});
  camera.backgroundFit = fit.fit;
  const CapturedFrame frame = Frame();
  EXPECT_TRUE(
      Near(Pixel(frame, Vector2(fit.point.x * kWidth, fit.point.y * kHeight)), fit.expected))
      << fit.name;
}

INSTANTIATE_TEST_SUITE_P(
    Fits, BackgroundFitTest,
    ::testing::Values(
        // Fill: screen x maps to u = 1/6 + x * 2/3, so x = 0.2 shows u = 0.3 (green).
        FitCase{"FillCropsTheSides", BackgroundFit::Fill, {0.2f, 0.5f}, Color::green()},
        FitCase{"FillLeftEdgeIsRed", BackgroundFit::Fill, {0.02f, 0.98f}, Color::red()},
        FitCase{"FillRightEdgeIsYellow", BackgroundFit::Fill, {0.98f, 0.02f}, Color::yellow()},
        FitCase{"FitShowsTheWholeWidth", BackgroundFit::Fit, {0.2f, 0.5f}, Color::red()},
        FitCase{"FitLeavesBandsAbove", BackgroundFit::Fit, {0.5f, 0.95f}, Color::magenta()},
        FitCase{"FitLeavesBandsBelow", BackgroundFit::Fit, {0.5f, 0.05f}, Color::magenta()},
        FitCase{"StretchShowsTheWholeWidth", BackgroundFit::Stretch, {0.2f, 0.5f}, Color::red()},
        FitCase{"StretchCoversTheTop", BackgroundFit::Stretch, {0.9f, 0.95f}, Color::yellow()}),
    [](const auto& info) { return std::string(info.param.name); });

// The background lies behind the scene: a quad drawn by the same camera covers it.
TEST_F(RenderFixture, TheBackgroundLiesBehindTheScene) {
  Camera& camera = AddCamera({0.f, 0.f, -5.f});
  camera.backgroundTexture = BlockTexture(4, 4, 1, 1, {Color::blue()});
  AddQuad(ColorMaterial(Color::red()), {0.f, 0.f, 0.f}, {1.f, 1.f, 1.f});
  const CapturedFrame frame = Frame();
  EXPECT_TRUE(Near(Pixel(frame, kWidth / 2, kHeight / 2), Color::red()));
  EXPECT_TRUE(Near(Pixel(frame, 2, 2), Color::blue()));
}

}  // namespace
}  // namespace engine::testing
