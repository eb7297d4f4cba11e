/*
 * Moves a card between its collapsed and expanded looks by blending height, title position and
 * picture alpha together. Start records the collapsed values, and CalculateFinalHeight, run by the
 * first Expand if not called earlier, works out the expanded ones. Expand flips isExpanded and
 * puts the direction into the sign of the speed it gives to ExpandAnimation. That coroutine writes
 * each frame's values through Apply, which skips missing parts.
 */
#include "navigation/module_animations.h"

#include <algorithm>
#include <cmath>

#include "content_store/records/scene_utilities.h"
#include "engine/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"
#include "platform/log.h"

void ModuleAnimations::Start() {
  // Layout has to be up to date before the card's width is read below.
  engine::Canvas::ForceUpdateCanvases();
  thisLE = GetComponent<engine::LayoutElement>();
  const auto* card = GetComponent<engine::RectTransform>();
  // A card 600 wide with ratio 2 starts 300 high; a zero ratio gives 0 instead of a division by
  // zero.
  initialHeight = card && initialRatio != 0 ? card->rect().width / initialRatio : 0;
  if (fixedPanel)
    if (auto* fixedLayout = fixedPanel->gameObject().GetComponent<engine::LayoutElement>())
      fixedLayout->SetPreferredHeight(initialHeight);
  if (thisLE) thisLE->SetPreferredHeight(initialHeight);
  if (datasetTitle) initialPosition = datasetTitle->anchoredPosition().y;
  if (datasetImage) initialAlpha = datasetImage->color.a;
}

void ModuleAnimations::CalculateFinalHeight() {
  if (!contentPanel || !fixedPanel) {
    platform::Log::Warning("Please add the necessary panels to make possible the calculation.");
    return;
  }
  // Measured at the time of the call: isCalculated keeps Expand from measuring again, so content
  // that changes later needs another direct call.
  finalHeight = contentPanel->rect().height;
  const float titleHeight = datasetTitle ? datasetTitle->rect().height : 0;
  // Heights of 300 and 40 give -170.
  finalPosition = -0.5f * (initialHeight + titleHeight);
  finalAlpha = 1;
  isCalculated = true;
}

void ModuleAnimations::Expand(float speed) {
  if (!isCalculated) {
    CalculateFinalHeight();
    isCalculated = true;
    Orvanta::SceneManagement::SceneUtilities::LogDebug(
        "Initial position is:" + std::to_string(initialPosition) +
        " Final position is:" + std::to_string(finalPosition));
  }
  if (isExpanded) {
    isExpanded = false;
    speed = -speed;
  } else {
    isExpanded = true;
    isExpanding = true;
  }
  StartCoroutine(ExpandAnimation(speed));
}

void ModuleAnimations::Apply(float height, float titleY, float alpha) {
  if (thisLE) thisLE->SetPreferredHeight(height);
  if (datasetTitle) datasetTitle->SetAnchoredPosition({datasetTitle->anchoredPosition().x, titleY});
  if (datasetImage) datasetImage->color.a = alpha;
}

engine::Routine ModuleAnimations::ExpandAnimation(float speed) {
  const bool expand = speed > 0;
  // Going between 300 and 900 at speed 200 takes 3 seconds, in either direction.
  const float duration = speed == 0 ? 0 : std::abs(initialHeight - finalHeight) / std::abs(speed);
  const auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
  float left = duration;
  while (left > 0) {
    // Stopping at 0 makes the last pass use t = 1, so it lands exactly on the end values even
    // after a long frame.
    left = std::max(left - static_cast<float>(engine().time().deltaTime()), 0.f);
    // Progress from the start values (0) to the end values (1).
    const float t = 1 - left / duration;
    if (expand) {
      Apply(lerp(initialHeight, finalHeight, t), lerp(initialPosition, finalPosition, t),
            lerp(initialAlpha, finalAlpha, t));
    } else {
      Apply(lerp(finalHeight, initialHeight, t), lerp(finalPosition, initialPosition, t),
            lerp(finalAlpha, initialAlpha, t));
    }
    co_await engine::NextFrame();
  }
  isExpanding = false;
}
