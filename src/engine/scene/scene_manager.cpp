/*
 * Loads and unloads scenes and moves objects within the tree. LoadSceneAsync queues a request,
 * CompletePendingLoads picks it up in a later frame, and Load tears down the old scenes, builds
 * the new one and releases its objects. Hooks run on the way can start another load, so Load
 * checks loads_ after them and gives way to the newer one. An object in the tree is owned by one
 * list, a scene's roots_ or its parent's children_; Detach and AttachRoot move that ownership.
 */
#include "engine/scene/scene_manager.h"

#include <algorithm>

#include "engine/core/lifecycle.h"
#include "engine/engine.h"
#include "platform/log.h"

namespace engine {

namespace {
// Hooks run on the way may destroy other roots at once; those are skipped.
std::vector<Ref<GameObject>> LiveRoots(const Scene& scene) {
  std::vector<GameObject*> roots = scene.GetRootGameObjects();
  return {roots.begin(), roots.end()};
}
}  // namespace

SceneManager::SceneManager(Engine& engine)
    : engine_(engine), persistent_(std::make_unique<Scene>(kPersistentSceneName, -1)) {
  persistent_->loaded_ = true;
  // Before any load, objects go into an empty scene that the first load replaces.
  loaded_.push_back(std::make_unique<Scene>("Untitled", -1));
  loaded_.back()->loaded_ = true;
  active_ = loaded_.back().get();
}

SceneManager::~SceneManager() { UnloadAll(); }

// Within a scene the hooks run before roots_ is cleared, and the persistent scene goes last. The
// emptied scenes stay in place, so a second call, as from the destructor, finds no roots.
void SceneManager::UnloadAll() {
  auto unload = [](Scene& scene) {
    for (auto& root : LiveRoots(scene))
      if (root) Lifecycle::RunDestroyHooks(*root);
    scene.roots_.clear();
  };
  for (auto& s : loaded_) unload(*s);
  unload(*persistent_);
}

void SceneManager::Register(std::string name, SceneBuilder builder) {
  known_.push_back({std::move(name), std::move(builder)});
}

// With duplicate names the scene registered first wins.
std::optional<int> SceneManager::BuildIndexOf(std::string_view name) const {
  for (std::size_t i = 0; i < known_.size(); ++i)
    if (known_[i].name == name) return static_cast<int>(i);
  return std::nullopt;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
  auto index = BuildIndexOf(name);
  if (!index) {
    // An unknown name still yields an operation, already done and carrying the error, so a routine
    // waiting on it does not hang.
    auto failed = std::make_shared<AsyncOperation>();
    std::string error =
        "Scene '" + std::string(name) + "' couldn't be loaded because it is not known";
    platform::Log::Error(error);
    failed->Complete(error);
    return failed;
  }
  return LoadSceneAsync(*index);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  auto operation = std::make_shared<AsyncOperation>();
  if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
    std::string error = "Scene with build index " + std::to_string(buildIndex) + " is not known";
    platform::Log::Error(error);
    operation->Complete(error);
    return operation;
  }
  pending_.push_back({buildIndex, engine_.time().frameCount(), operation});
  operation->SetProgress(0.1f);
  return operation;
}

std::string SceneManager::LoadSceneNow(std::string_view name) {
  auto index = BuildIndexOf(name);
  if (!index) return "Scene '" + std::string(name) + "' is not known";
  return Load(*index);
}

// Requests from the current frame stay queued. If frame 7 asked for scenes 2 and then 3, frame 8
// builds only 3 and completes both operations with its result. pending_ is settled before Load, so
// a request made by a hook is kept for a later frame.
void SceneManager::CompletePendingLoads() {
  const long long frame = engine_.time().frameCount();
  std::vector<PendingLoad> due;
  std::vector<PendingLoad> later;
  for (auto& p : std::exchange(pending_, {})) (p.requestedFrame < frame ? due : later).push_back(p);
  pending_ = std::move(later);
  if (due.empty()) return;
  // Each load would replace the one before it at once: build only the latest, report it to all.
  const std::string error = Load(due.back().buildIndex);
  for (auto& p : due) p.operation->Complete(error);
}

std::string SceneManager::Load(int buildIndex) {
  const Known& known = known_[buildIndex];
  const unsigned long long thisLoad = ++loads_;
  // loaded_ is emptied first, so a load started by a hook does not unload these scenes a second
  // time. The old scenes themselves live until the loop ends.
  for (auto& old : std::exchange(loaded_, {})) {
    for (auto& root : LiveRoots(*old))
      if (root) Lifecycle::RunDestroyHooks(*root);
    old->loaded_ = false;
    old->roots_.clear();
    sceneUnloaded.Raise(*old);
  }
  // A hook of the old scenes loaded another scene on the way; that newer load stands.
  if (loads_ != thisLoad) return {};

  loaded_.push_back(std::make_unique<Scene>(known.name, buildIndex));
  Scene& scene = *loaded_.back();
  active_ = &scene;

  // Objects are built held, so no hook runs before the whole scene exists.
  std::string error;
  // A reported error and a thrown exception end the same way: the text is logged and returned, and
  // the scene stays loaded with whatever was built.
  try {
    error = known.builder(engine_, scene);
  } catch (const std::exception& e) {
    error = e.what();
  }
  if (!error.empty()) platform::Log::Error("Scene '" + known.name + "' failed to load: " + error);

  // Set before the release loop, so Create no longer holds objects that hooks add to this scene.
  scene.loaded_ = true;
  engine_.time().MarkLevelLoaded();
  // A hook of this scene that loads another scene replaces this one at once; stop touching it.
  for (auto& root : LiveRoots(scene)) {
    if (loads_ != thisLoad) return error;
    if (root) Lifecycle::Release(*root);
  }
  if (loads_ != thisLoad) return error;
  sceneLoaded.Raise(scene);
  return error;
}

GameObject& SceneManager::Create(std::string name, Scene* scene, bool held) {
  auto object = std::unique_ptr<GameObject>(new GameObject(engine_.parts(), std::move(name)));
  GameObject& ref = *object;
  Scene& target = scene ? *scene : *active_;
  // While a scene is being built its objects wait to be released together.
  ref.held_ = held || !target.loaded_;
  AttachRoot(std::move(object), target);
  Lifecycle::RefreshActive(ref);
  return ref;
}

void SceneManager::AttachRoot(std::unique_ptr<GameObject> object, Scene& scene) {
  object->parent_ = nullptr;
  object->scene_ = &scene;
  scene.roots_.push_back(std::move(object));
}

// Gives the list that owns the object. The object must be in the tree: after Detach both links are
// null and there is no such list.
std::vector<std::unique_ptr<GameObject>>& SceneManager::SiblingsOf(const GameObject& object) const {
  if (object.parent_) return object.parent_->children_;
  return object.scene_->roots_;
}

std::unique_ptr<GameObject> SceneManager::Detach(GameObject& object) {
  auto& siblings = SiblingsOf(object);
  auto it = std::find_if(siblings.begin(), siblings.end(),
                         [&](const auto& o) { return o.get() == &object; });
  std::unique_ptr<GameObject> owned = std::move(*it);
  siblings.erase(it);
  object.parent_ = nullptr;
  object.scene_ = nullptr;
  return owned;
}

void SceneManager::Reparent(GameObject& object, GameObject* parent, bool worldPositionStays) {
  if (parent == object.parent_) return;
  for (GameObject* p = parent; p; p = p->parent_) {
    if (p == &object) {
      platform::Log::Error("Cannot make '" + object.name() + "' a child of its own descendant");
      return;
    }
  }
  Transform& t = object.transform();
  // World values depend on the parent, so they are read before the move; the scene is read before
  // Detach clears the links.
  const Vector3 position = t.position();
  const Quaternion rotation = t.rotation();
  const Vector3 scale = t.lossyScale();
  Scene* scene = object.scene();

  auto owned = Detach(object);
  if (parent) {
    object.parent_ = parent;
    parent->children_.push_back(std::move(owned));
  } else {
    AttachRoot(std::move(owned), scene ? *scene : *active_);
  }
  t.MarkDirty();
  if (worldPositionStays) {
    t.SetPositionAndRotation(position, rotation);
    Vector3 parentScale = parent ? parent->transform().lossyScale() : Vector3::one();
    // Turns world scale into local scale per axis: 6 under a parent scale of 2 gives 3. With a
    // parent scale of 0 the world value is used as it is, which avoids the division.
    auto ratio = [](float s, float p) { return p == 0.f ? s : s / p; };
    t.SetLocalScale(Vector3(ratio(scale.x, parentScale.x), ratio(scale.y, parentScale.y),
                            ratio(scale.z, parentScale.z)));
  }
  Lifecycle::RefreshActive(object);
}

int SceneManager::SiblingIndex(const GameObject& object) const {
  const auto& siblings = SiblingsOf(object);
  for (std::size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i].get() == &object) return static_cast<int>(i);
  return -1;
}

// The index is clamped and means the final position. Moving A in A B C D to 2 first leaves B C D,
// then inserts at 2 for B C A D. Index 9 becomes 3, the end of the shortened list, where inserting
// is still valid.
void SceneManager::MoveSibling(GameObject& object, int index) {
  auto& siblings = SiblingsOf(object);
  const int from = SiblingIndex(object);
  const int to = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
  if (from < 0 || from == to) return;
  auto owned = std::move(siblings[from]);
  siblings.erase(siblings.begin() + from);
  siblings.insert(siblings.begin() + to, std::move(owned));
}

void SceneManager::DontDestroyOnLoad(GameObject& object) {
  if (object.parent_) {
    platform::Log::Warning("DontDestroyOnLoad only works for root objects");
    return;
  }
  // Load tears down only the scenes in loaded_, so a root in persistent_ survives it; repeating
  // the call changes nothing.
  if (object.scene_ == persistent_.get()) return;
  auto owned = Detach(object);
  AttachRoot(std::move(owned), *persistent_);
}

Scene* SceneManager::GetSceneByName(std::string_view name) const {
  for (const auto& s : loaded_)
    if (s->name() == name) return s.get();
  if (name == persistent_->name()) return persistent_.get();
  return nullptr;
}

}  // namespace engine
