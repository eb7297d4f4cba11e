#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/events/event.h"
#include "engine/scene/async_operation.h"
#include "engine/scene/scene.h"

namespace engine {

class Engine;
class GameObject;

// Builds the objects of a scene into it (from a scene file, or code in tests). Returns an error
// text, empty on success.
using SceneBuilder = std::function<std::string(Engine& engine, Scene& scene)>;

// The known scenes (by name and by index, in registration order), the loaded ones, the active
// one, and the scene of objects kept across loads.
class SceneManager {
 public:
  static constexpr const char* kPersistentSceneName = "DontDestroyOnLoad";

  explicit SceneManager(Engine& engine);
  ~SceneManager();

  void Register(std::string name, SceneBuilder builder);
  int sceneCountInBuildSettings() const { return static_cast<int>(known_.size()); }
  std::optional<int> BuildIndexOf(std::string_view name) const;

  // Loads replace every loaded scene except the persistent one. The load completes at the end of
  // the next frame; the operation reports done from then on.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  void LoadScene(std::string_view name) { LoadSceneAsync(name); }
  // Loads at once (start of a run, tests). Returns an error text, empty on success.
  std::string LoadSceneNow(std::string_view name);

  Scene& GetActiveScene() const { return *active_; }
  Scene* GetSceneByName(std::string_view name) const;
  // Loaded scenes other than the persistent one.
  int sceneCount() const { return static_cast<int>(loaded_.size()); }
  Scene& GetSceneAt(int index) const { return *loaded_.at(index); }
  Scene& persistentScene() const { return *persistent_; }
  void DontDestroyOnLoad(GameObject& object);

  Event<Scene&> sceneLoaded;
  Event<Scene&> sceneUnloaded;

  // Object placement; GameObject and Transform call these.
  // `held` objects stay inactive until Lifecycle::Release (instantiation builds copies so); objects
  // of a scene that is being built are always held.
  GameObject& Create(std::string name, Scene* scene, bool held = false);
  void Reparent(GameObject& object, GameObject* parent, bool worldPositionStays);
  int SiblingIndex(const GameObject& object) const;
  void MoveSibling(GameObject& object, int index);
  // Takes an object out of the tree; the caller owns it from then on.
  std::unique_ptr<GameObject> Detach(GameObject& object);
  void AttachRoot(std::unique_ptr<GameObject> object, Scene& scene);

  // Every loaded scene including the persistent one, in load order.
  template <class Visit>
  void ForEachLoadedScene(Visit&& visit) const {
    for (const auto& s : loaded_) visit(*s);
    visit(*persistent_);
  }

  // Frame loop: completes the loads whose frame has come.
  void CompletePendingLoads();
  // Engine shutdown: runs the destroy hooks of every loaded object, then empties the scenes.
  void UnloadAll();

 private:
  struct Known {
    std::string name;
    SceneBuilder builder;
  };
  struct PendingLoad {
    int buildIndex;
    long long requestedFrame;
    std::shared_ptr<AsyncOperation> operation;
  };
  std::string Load(int buildIndex);
  std::vector<std::unique_ptr<GameObject>>& SiblingsOf(const GameObject& object) const;

  Engine& engine_;
  std::vector<Known> known_;
  std::vector<std::unique_ptr<Scene>> loaded_;
  std::unique_ptr<Scene> persistent_;
  Scene* active_ = nullptr;
  std::vector<PendingLoad> pending_;
  // Counts loads, so a load can tell that a hook it ran has started another one.
  unsigned long long loads_ = 0;
};

}  // namespace engine
