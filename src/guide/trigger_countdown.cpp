/*
 * Counts down across frames as a coroutine, then fires the trigger's event and runs the callback.
 * The trigger and timeLeft are used after each wait, so both must outlive the routine or its stop.
 */
#include "guide/trigger_countdown.h"

#include <fmt/format.h>

#include "engine/engine.h"
#include "guide/base_trigger.h"
#include "guide/guide_manager.h"
#include "platform/log.h"

engine::Routine TriggerCountdown(BaseTrigger& trigger, float delay, int eventIndex, float* timeLeft,
                                 std::function<void()> fired) {
  if (GuideManager::DebugEventsOn())
    platform::Log::Info(fmt::format("{} Started Countdown for event {}: {:.1f}", trigger.name(),
                                    trigger.EventNameAt(eventIndex), delay));
  float ownTimeLeft = 0;
  float& left = timeLeft ? *timeLeft : ownTimeLeft;
  left = delay;
  // A delay of 1 with frames of 0.4 seconds leaves 0.6, 0.2 and -0.2, so it fires after three
  // waits.
  while (left > 0) {
    left -= static_cast<float>(trigger.engine().time().deltaTime());
    co_await engine::NextFrame();
    if (trigger.IsDestroying()) co_return;
  }
  // A listener may destroy the trigger's object at once; what follows the firing must not touch it.
  const std::string firedLine =
      trigger.name() + " Triggered event " + trigger.EventNameAt(eventIndex);
  const engine::Ref<BaseTrigger> alive(&trigger);
  trigger.FireEvent(eventIndex);
  if (GuideManager::DebugEventsOn()) platform::Log::Info(firedLine);
  if (fired && alive) fired();
}
