#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "backends/text/freetype_font_service.h"
#include "engine/core/transform.h"
#include "engine/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text_glyphs.h"

namespace {

// Twenty interface texts of a screen (titles, wrapped paragraphs, a rich text with a link)
// on one canvas, their glyphs built once a frame as the renderer asks for them.
class TwentyTexts {
 public:
  static constexpr int kTexts = 20;

  explicit TwentyTexts(platform::FontService* fonts) : engine_(Services(fonts)) {
    engine::GameObject& canvas = engine_.CreateGameObject("canvas");
    canvas.AddComponent<engine::Canvas>();
    for (int i = 0; i < kTexts; ++i) {
      engine::GameObject& object = engine_.CreateGameObject("text");
      object.transform().SetParent(&canvas.transform(), false);
      engine::RectTransform::Of(object).SetSizeDelta({320, 120});
      auto* text = object.AddComponent<engine::RichText>();
      text->SetFontSize(i % 3 == 0 ? 32.f : 18.f);
      text->SetAlignment(i % 2 == 0 ? engine::TextAnchor::MiddleCenter
                                    : engine::TextAnchor::UpperLeft);
      texts_.push_back(text);
      text->SetText(Content(i, 0));
    }
  }

  static std::string Content(int text, int version) {
    return "Target " + std::to_string(text) + " version " + std::to_string(version) +
           ": point the camera at the <b>printed page</b> and <color=orange>tap</color> the "
           "<link=\"menu://projects-panel\">other projects</link> to see more.";
  }

  // Builds every text's glyphs, as one frame draws them.
  std::size_t Frame() {
    std::size_t quads = 0;
    for (const engine::RichText* text : texts_) quads += builder_.Build(*text).quads.size();
    return quads;
  }
  engine::RichText& text(int i) { return *texts_[static_cast<std::size_t>(i)]; }

 private:
  static platform::Services Services(platform::FontService* fonts) {
    platform::Services services;
    services.fonts = fonts;
    return services;
  }

  engine::Engine engine_;
  engine::TextGlyphBuilder& builder_ = engine_.system<engine::TextGlyphBuilder>();
  std::vector<engine::RichText*> texts_;
};

platform::FontService* Fonts(benchmark::State& state) {
  static const auto opened =
      platform::FreeTypeFontService::Open(platform::FreeTypeFontService::InstalledFontsFolder());
  if (!opened) state.SkipWithError(opened.Error().c_str());
  return opened ? opened.Value().get() : nullptr;
}

// Arg: how many of the 20 texts change every frame (0: all cached; 20: all laid out again).
void BM_TwentyTextGlyphsPerFrame(benchmark::State& state) {
  platform::FontService* fonts = Fonts(state);
  if (!fonts) return;
  TwentyTexts screen(fonts);
  screen.Frame();  // the atlas holds every glyph from here on
  const int changing = static_cast<int>(state.range(0));
  int version = 0;
  for (auto _ : state) {
    ++version;
    for (int i = 0; i < changing; ++i) screen.text(i).SetText(TwentyTexts::Content(i, version % 2));
    benchmark::DoNotOptimize(screen.Frame());
  }
}
BENCHMARK(BM_TwentyTextGlyphsPerFrame)->Arg(0)->Arg(1)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace
