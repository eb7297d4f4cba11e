/*
 * Forwards a component's request for layout to the engine's UiSystem.
 */
#include "engine/ui/layout_component.h"

#include "engine/engine.h"
#include "engine/ui/ui_system.h"

namespace engine {

void LayoutComponent::MarkLayoutDirty() const { engine().system<UiSystem>().MarkLayoutDirty(); }

}  // namespace engine
