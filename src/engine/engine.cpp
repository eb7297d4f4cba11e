/*
 * Drives the frame loop and fixes the order in which things step and are destroyed. Tick takes
 * input, component passes, routines and systems through one frame, then works off the destruction
 * queued meanwhile; the Run functions repeat it until a count, a time or a condition is reached.
 * Destroy marks and queues an object, and the queue later ends in DestroyImmediate, which runs the
 * hooks and then removes it.
 */
#include "engine/engine.h"

#include "engine/core/lifecycle.h"
#include "engine/render/render_system.h"
#include "platform/log.h"
#include "platform/web/web_service.h"

namespace engine {
namespace {
Engine* current = nullptr;
}

Engine::Engine(platform::Services services)
    : services_(std::move(services)), scenes_(std::make_unique<SceneManager>(*this)) {
  parts_.scenes = scenes_.get();
  current = this;
  platform::Log::SetClock([this] { return std::make_pair(time_.frameCount(), time_.time()); });
  // With a device every frame is drawn, whether or not anything asked the renderer first.
  if (services_.graphics) system<RenderSystem>();
}

Engine::~Engine() {
  // Destroy hooks run while the scene manager, routines and systems still exist.
  scenes_->UnloadAll();
  // From here on searches see a null scene manager and find nothing, while routines and systems
  // still exist for late callers.
  scenes_.reset();
  destroyQueue_.clear();
  systemOrder_.clear();
  systems_.clear();
  // An engine made later may have taken over; its pointer and log clock must then stay.
  if (current == this) {
    current = nullptr;
    platform::Log::SetClock({});
  }
}

Engine* Engine::Current() { return current; }

GameObject& Engine::CreateGameObject(std::string name) {
  return scenes_->Create(std::move(name), &scenes_->GetActiveScene());
}

void Engine::Destroy(Object* object) {
  if (!object || object->IsDestroying()) return;
  if (dynamic_cast<Transform*>(object)) {
    platform::Log::Error("A transform cannot be destroyed; destroy its object instead");
    return;
  }
  if (auto* o = dynamic_cast<GameObject*>(object)) {
    Lifecycle::MarkDestroying(*o);
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    Lifecycle::MarkDestroying(*c);
  }
  // Queued as a weak reference: if a queued parent takes this object down with it first, the entry
  // reads null and is skipped.
  destroyQueue_.emplace_back(object);
}

void Engine::DestroyImmediate(Object* object) {
  if (!object) return;
  // The destroy hooks may already destroy the object (or its owner) at once.
  const Ref<Object> alive(object);
  if (auto* o = dynamic_cast<GameObject*>(object)) {
    Lifecycle::RunDestroyHooks(*o);
    if (alive) scenes_->Detach(*o).reset();
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    if (dynamic_cast<Transform*>(c)) {
      platform::Log::Error("A transform cannot be destroyed; destroy its object instead");
      return;
    }
    Lifecycle::RunDestroyHooks(*c);
    if (alive) c->gameObject().RemoveComponent(*c);
  }
}

void Engine::DestroyPending() {
  // Destroy hooks may ask for more destruction; that runs in this same step.
  while (!destroyQueue_.empty()) {
    // Hooks may call Destroy during the loop below; moving the entries out lets those additions
    // land in the member queue without disturbing the iteration.
    auto queue = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& ref : queue)
      if (Object* o = ref.get()) DestroyImmediate(o);
  }
}

GameObject* Engine::Find(std::string_view name) const {
  GameObject* found = nullptr;
  VisitLoaded(false, [&](const GameObject& o) {
    if (o.name() == name) found = const_cast<GameObject*>(&o);
    // Returning false ends the visit at the first match.
    return found == nullptr;
  });
  return found;
}

void Engine::RunPhase(FramePhase phase) {
  // Goes by index because a system may create another one during its phase, growing the vector.
  // The newcomer is then still called in this phase.
  for (std::size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->OnFramePhase(phase);
}

void Engine::Tick(double deltaTime) {
  current = this;
  time_.BeginFrame(deltaTime);
  input_.BeginFrame(deltaTime);
  if (services_.web) services_.web->Poll();
  RunPhase(FramePhase::Poll);
  componentPasses_.RunStarts();
  componentPasses_.RunUpdates();
  routines_.RunFrameStep();
  RunPhase(FramePhase::AfterUpdate);
  componentPasses_.RunLateUpdates();
  RunPhase(FramePhase::Physics);
  RunPhase(FramePhase::Render);
  routines_.RunEndOfFrameStep();
  DestroyPending();
  scenes_->CompletePendingLoads();
}

void Engine::RunFrames(int frames, double deltaTime) {
  for (int i = 0; i < frames && !application_.quitRequested(); ++i) Tick(deltaTime);
}

void Engine::RunFor(double seconds, double deltaTime) {
  // Half a step of slack absorbs rounding. For 1 second in steps of 0.25 from time 0, end is
  // 0.875: ticks start at 0, 0.25, 0.5 and 0.75, and no fifth one slips in.
  const double end = time_.unscaledTime() + seconds - deltaTime * 0.5;
  while (time_.unscaledTime() < end && !application_.quitRequested()) Tick(deltaTime);
}

bool Engine::RunUntil(const std::function<bool()>& done, int maxFrames, double deltaTime) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    if (application_.quitRequested()) return false;
    Tick(deltaTime);
  }
  // Asked once more, so a condition met by the last frame still counts.
  return done();
}

}  // namespace engine
