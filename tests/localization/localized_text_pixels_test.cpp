// A localized interface text as drawn: its ink stays inside its rectangle and changes with the
// language.
#include <gtest/gtest.h>

#include "backends/text/freetype_font_service.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "localization/localized_text.h"
#include "localization_world.h"
#include "support/headless_graphics_fixture.h"

namespace localization_test {
namespace {

// The inked pixels' bounds (rows from the bottom); empty when nothing is inked.
engine::Rect InkBounds(const engine::CapturedFrame& frame) {
  // The bounds start inside out, minima at the frame's size and maxima at -1, so the first inked
  // pixel sets all four and an x1 still at -1 means that no pixel passed the threshold.
  int x0 = frame.width, y0 = frame.height, x1 = -1, y1 = -1;
  for (int y = 0; y < frame.height; ++y)
    for (int x = 0; x < frame.width; ++x)
      if (frame.pixels[static_cast<std::size_t>(y) * frame.width + x].r > 64) {
        // The upper bounds lie one past the pixel: a single inked pixel at (3, 4) gives 3 to 4 by
        // 4 to 5, a rectangle of width 1 and not 0.
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x + 1),
        y1 = std::max(y1, y + 1);
      }
  if (x1 < 0) return {};
  return engine::Rect::MinMaxRect(float(x0), float(y0), float(x1), float(y1));
}

TEST(LocalizedTextPixels, TheInkStaysInsideTheRectangleAndFollowsTheLanguage) {
  // The engine gets a raw pointer to this service, so it is static and outlives the world made
  // below.
  static const auto fonts =
      platform::FreeTypeFontService::Open(platform::FreeTypeFontService::InstalledFontsFolder());
  if (!fonts) GTEST_SKIP() << "The interface fonts are not installed: " << fonts.Error();
  ORVANTA_REQUIRE_GRAPHICS();
  LocalizationWorld world(LocalizationWorld::Server::Scripted);
  // Both pointers must be set before the first call of Engine(), which copies them into the
  // services it builds the engine with.
  world.graphics = testing_support::SharedHeadlessGraphics().device();
  world.fonts = fonts.Value().get();
  world.ShipLanguage("english.json", LanguageJson("English", {{"title", "Good morning"}}), 1);
  world.ShipLanguage("german.json", LanguageJson("German", {{"title", "Guten Morgen"}}), 1);
  world.device.language = SystemLanguage::German;
  engine::Engine& engine = world.Engine();
  engine.screen().SetResolution(160, 60);
  LocalizationManager& manager =
      world.AddManager({SystemLanguage::English, SystemLanguage::German}, SystemLanguage::English);

  engine::GameObject& canvas = engine.CreateGameObject("Canvas");
  canvas.AddComponent<engine::Canvas>();
  engine::GameObject& label = engine.CreateGameObject("Title");
  label.transform().SetParent(&canvas.transform(), false);
  engine::RectTransform& rect = engine::RectTransform::Of(label);
  // With anchors and pivot in the lower left corner, the anchored position is the rectangle's own
  // corner. It covers x 10 to 150 and y 15 to 45 of the 160 by 60 screen, which leaves a margin on
  // each side where overflowing ink would show.
  rect.SetAnchorMin({0.f, 0.f});
  rect.SetAnchorMax({0.f, 0.f});
  rect.SetPivot({0.f, 0.f});
  rect.SetSizeDelta({140.f, 30.f});
  rect.SetAnchoredPosition({10.f, 15.f});
  auto* text = label.AddComponent<engine::Text>();
  text->SetFontSize(16.f);
  text->SetAlignment(engine::TextAnchor::MiddleCenter);
  label.AddComponent<LocalizedText>()->key = "title";

  // The capture has to be requested before the tick that draws the frame. FinishCaptures then
  // delivers it, and must run before the return because the callback writes into the local
  // variable by reference.
  auto frame = [&] {
    engine::CapturedFrame captured;
    engine.system<engine::RenderSystem>().CaptureScreen(
        engine::CaptureSource::Screen, [&](const engine::CapturedFrame& f) { captured = f; });
    engine.Tick(1.0 / 60);
    engine.system<engine::RenderSystem>().FinishCaptures();
    return captured;
  };
  ASSERT_TRUE(world.RunUntil([&] { return text->text() == "Guten Morgen"; }));
  const engine::CapturedFrame german = frame();
  manager.ChangeLanguage();
  ASSERT_TRUE(world.RunUntil([&] { return text->text() == "Good morning"; }));
  const engine::CapturedFrame english = frame();

  // The same numbers as the label's position and size; InkBounds also counts rows from the bottom,
  // so the two compare directly.
  const engine::Rect area{10.f, 15.f, 140.f, 30.f};
  for (const auto* drawn : {&german, &english}) {
    const engine::Rect ink = InkBounds(*drawn);
    // More than 40 of the 140 pixels of width must be spanned, so an empty frame or a stray pixel
    // cannot pass for text.
    ASSERT_GT(ink.width, 40.f);
    EXPECT_GE(ink.xMin(), area.xMin());
    EXPECT_LE(ink.xMax(), area.xMax());
    EXPECT_GE(ink.yMin(), area.yMin());
    EXPECT_LE(ink.yMax(), area.yMax());
  }
  EXPECT_NE(german.pixels, english.pixels);
}

}  // namespace
}  // namespace localization_test
