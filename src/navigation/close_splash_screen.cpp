/*
 * Decides in Start, from the depth of the back stack, whether the splash stays or its object is
 * destroyed at once. A splash that stays is held opaque, then faded frame by frame by a coroutine
 * that finally destroys the object. The colour saved in Start is the base for each opacity.
 */
#include "navigation/close_splash_screen.h"

#include "engine/engine.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "navigation/back_behaviour.h"

void CloseSplashScreen::Start() {
  thisImage = GetComponent<engine::Image>();
  if (thisImage) imageColor = thisImage->color;
  SetOpacity(1);
  // Without a handler the stack counts as empty, so only an intro splash shows.
  const std::size_t entries =
      BackBehaviour::instance ? BackBehaviour::instance->backStack.size() : 0;
  const bool shown = isIntroScreen ? entries <= 1 : entries > 1;
  if (!shown) {
    engine().Destroy(&gameObject());
    return;
  }
  StartCoroutine(FadeImage(duration, fadeOutDuration));
}

void CloseSplashScreen::SetOpacity(float alpha) {
  if (!thisImage) return;
  engine::Color color = imageColor;
  color.a = alpha;
  thisImage->color = color;
}

engine::Routine CloseSplashScreen::FadeImage(float total, float fade) {
  // The defaults 2 and 0.5 give a wait of 1.5 seconds.
  co_await engine::WaitForSeconds(total - fade);
  float left = fade;
  while (left > 0) {
    left -= static_cast<float>(engine().time().deltaTime());
    // With 0.2 of 0.5 seconds left the share is 0.4; an overshooting last frame gives 0.
    const float share = left > 0 ? left / fade : 0;
    SetOpacity(imageColor.a * share);
    // What lies on the splash (its logo, its line) fades with it.
    if (auto* group = GetComponent<engine::CanvasGroup>()) group->SetAlpha(share);
    co_await engine::NextFrame();
  }
  engine().Destroy(&gameObject());
}
