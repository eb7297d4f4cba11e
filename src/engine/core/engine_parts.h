#pragma once

namespace engine {

class ComponentPasses;
class Engine;
class RoutineScheduler;
class SceneManager;

// The parts of its engine that core code (objects, components, lifecycle) reaches on its own.
// The engine hands them to every object it makes, so the core depends on these parts rather than
// on the whole engine.
struct EngineParts {
  Engine* engine = nullptr;
  ComponentPasses* componentPasses = nullptr;
  RoutineScheduler* routines = nullptr;
  SceneManager* scenes = nullptr;
};

}  // namespace engine
