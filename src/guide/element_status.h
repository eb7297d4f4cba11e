#pragma once

// The state of a guide element's panel.
enum class ElementStatus { Undefined = 0, Shown = 1, Hidden = 2, Disabled = 3 };
