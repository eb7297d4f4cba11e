#pragma once

// The kinds of trigger a toast built in code can be given.
enum class TriggerTypes { Base = 0, ActiveState = 1, CallFromCode = 2, TimeDelay = 3 };
