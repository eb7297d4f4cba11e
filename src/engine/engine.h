#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/application/application.h"
#include "engine/core/component.h"
#include "engine/core/component_passes.h"
#include "engine/core/engine_parts.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/engine_system.h"
#include "engine/input/input.h"
#include "engine/routines/routine_scheduler.h"
#include "engine/scene/scene_manager.h"
#include "engine/screen/screen.h"
#include "engine/time/time.h"
#include "platform/services.h"

namespace engine {

// One running application: the clock, input, screen, loaded scenes, routines, the engine systems
// and the platform services. Tick runs one frame:
//   1. the clock and input step (input fed since the last frame takes effect), the web
//      service's Poll (finished transfers reach their requests), the systems' Poll phase
//   2. Start of the components enabled since the last frame
//   3. Update
//   4. routines due this frame: the next frame, seconds passed, a condition, an operation done
//   5. the systems' AfterUpdate phase, then LateUpdate
//   6. the systems' Physics phase
//   7. the systems' Render phase, then the routines waiting for the end of the frame
//   8. deferred destruction, then the scene loads whose frame has come
class Engine {
 public:
  explicit Engine(platform::Services services = {});
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine();

  // The engine that runs the current frame (or was made last); for class-wide helpers.
  static Engine* Current();

  Time& time() { return time_; }
  Input& input() { return input_; }
  Screen& screen() { return screen_; }
  Application& application() { return application_; }
  SceneManager& scenes() { return *scenes_; }
  RoutineScheduler& routines() { return routines_; }
  ComponentPasses& componentPasses() { return componentPasses_; }
  const EngineParts& parts() const { return parts_; }
  const platform::Services& services() const { return services_; }
  platform::Services& services() { return services_; }

  // A new, active object at the root of the active scene.
  GameObject& CreateGameObject(std::string name);
  // Deferred to the end of the frame; the object stays usable until then.
  void Destroy(Object* object);
  void DestroyImmediate(Object* object);

  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    T* found = nullptr;
    VisitLoaded(includeInactive, [&](const GameObject& o) {
      found = o.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> found;
    VisitLoaded(includeInactive, [&](const GameObject& o) {
      for (T* c : o.GetComponents<T>()) found.push_back(c);
      return true;
    });
    return found;
  }
  // An active object with this name in the loaded scenes.
  GameObject* Find(std::string_view name) const;

  // Systems are made on first use and live as long as the engine.
  template <class T>
  T& system() {
    auto it = systems_.find(typeid(T));
    if (it == systems_.end()) {
      auto made = std::make_unique<T>(*this);
      T& ref = *made;
      systemOrder_.push_back(&ref);
      systems_.emplace(typeid(T), std::move(made));
      return ref;
    }
    return static_cast<T&>(*it->second);
  }

  void Tick(double deltaTime);
  void RunFrames(int frames, double deltaTime = 1.0 / 60.0);
  void RunFor(double seconds, double deltaTime = 1.0 / 60.0);
  // Ticks until the predicate holds or `maxFrames` have run; returns whether it holds.
  bool RunUntil(const std::function<bool()>& done, int maxFrames, double deltaTime = 1.0 / 60.0);

 private:
  template <class Visit>
  void VisitLoaded(bool includeInactive, Visit&& visit) const {
    // Destroy hooks that run while the engine shuts down find nothing.
    if (!scenes_) return;
    bool goOn = true;
    scenes_->ForEachLoadedScene([&](const Scene& scene) {
      for (GameObject* root : scene.GetRootGameObjects())
        if (goOn) goOn = root->VisitTree(includeInactive, visit);
    });
  }
  void RunPhase(FramePhase phase);
  void DestroyPending();

  platform::Services services_;
  Time time_;
  Input input_;
  Screen screen_;
  RoutineScheduler routines_{time_};
  ComponentPasses componentPasses_;
  Application application_{*this};
  EngineParts parts_{this, &componentPasses_, &routines_, nullptr};
  std::unordered_map<std::type_index, std::unique_ptr<EngineSystem>> systems_;
  std::vector<EngineSystem*> systemOrder_;
  std::vector<Ref<Object>> destroyQueue_;
  std::unique_ptr<SceneManager> scenes_;
};

// Free forms for component code.
inline void Destroy(Object* object) {
  if (Engine* e = Engine::Current()) e->Destroy(object);
}

}  // namespace engine
