#pragma once

namespace engine {

class GameObject;

// Automatic layout of the active tree under `root`: widths first, then heights (which may depend
// on widths, as wrapped text does). For each axis, layout sources total their children bottom-up,
// then controllers set sizes and positions top-down, an object's self controllers (fitters)
// before its layout groups. Disabled layout components take no part, which freezes what they
// laid out last.
void RunLayout(GameObject& root);

}  // namespace engine
