#pragma once

namespace app {

// Registers every component type of the engine and the subsystems with the type registry, once.
void RegisterAllTypes();

}  // namespace app
