#pragma once

#include <functional>

#include "engine/routines/routine.h"

class BaseTrigger;

// The countdown of the timed triggers, in frame time: the time left starts at `delay` and loses
// each frame's time until it is 0 or less (kept in `*timeLeft` when given); then the trigger's
// event `eventIndex` fires and `fired` runs. A delay of 0 fires at once, in the frame the countdown
// starts. A countdown whose trigger is on its way out ends without firing.
engine::Routine TriggerCountdown(BaseTrigger& trigger, float delay, int eventIndex, float* timeLeft,
                                 std::function<void()> fired);
