/*
 * Builds an object target from three files and shows the game object while that target is tracked.
 * Start launches one coroutine per file, each storing bytes in a shared dictionary, and a fourth
 * that waits for all three, creates the target on a worker thread and hands it to Tracker. After
 * that, the tracker's OnFound and OnLost calls switch the game object on and off. Dispose gives
 * the target back to the tracker and drops it.
 */
#include "tracking/object_targets/object_target_controller.h"

#include <fmt/format.h>

#include <chrono>
#include <future>

#include "content_store/records/scene_utilities.h"
#include "engine/engine.h"
#include "platform/log.h"
#include "platform/tracking/tracking_library.h"
#include "platform/web/web_service.h"
#include "tracking/ar_engine/ar_engine.h"
#include "tracking/ar_engine/pose_to_transform.h"
#include "tracking/object_targets/object_tracker_behaviour.h"

namespace {

// Number of dictionary entries LoadObjTarget waits for: model, material and texture. Entries are
// keyed by address, so the three paths must lead to three different addresses.
constexpr int kObjectFiles = 3;

// This host's web service reads files through file addresses; a platform whose file header is a
// full address keeps it.
std::string FileAddress(std::string path) {
  return path.find("://") == std::string::npos ? "file://" + path : path;
}

}  // namespace

ObjectTargetController::~ObjectTargetController() = default;

void ObjectTargetController::Start() {
  objBufferDic = std::make_shared<platform::TrackingBufferDictionary>();
  for (const std::string* path : {&ObjPath, &MtlPath, &JpgPath})
    StartCoroutine(LoadObjIntoDic(*path, Storage, objBufferDic));
  StartCoroutine(LoadObjTarget(objBufferDic, kObjectFiles));
}

// The result is both the fetch address and the dictionary key, and LoadObjTarget passes the same
// form as objPath. All of them must keep using this function with the same path type, or the model
// would not be found among the buffers.
std::string ObjectTargetController::getWWWPath(const std::string& path, PathType type) const {
  switch (type) {
    case PathType::StreamingAssets:
      return FileAddress(platform::TrackingLibrary::FileHeader(
          (engine().services().streamingAssetsPath / path).string()));
    case PathType::Absolute:
      return "file://" + path;
    case PathType::Unchanged:
      break;
  }
  return path;
}

// The parameters are taken by value because the coroutine goes on after the call that started it
// has returned.
engine::Routine ObjectTargetController::LoadObjIntoDic(
    std::string path, PathType type, std::shared_ptr<platform::TrackingBufferDictionary> dic) {
  const std::string url = getWWWPath(path, type);
  platform::WebService* web = engine().services().web;
  if (!web) {
    platform::Log::Error("Cannot fetch " + url + ": the run has no web service");
    co_return;
  }
  std::shared_ptr<platform::WebRequest> request = web->Get(url);
  while (!request->isDone()) co_await engine::NextFrame();
  // A failed fetch stores no entry, so the dictionary stays below the count LoadObjTarget waits
  // for and no target is created.
  if (!request->error().empty()) {
    platform::Log::Error(request->error() + " Object file: " + url);
    co_return;
  }
  (*dic)[url] = platform::TrackingBuffer::CopyOf(request->bytes());
}

engine::Routine ObjectTargetController::LoadObjTarget(
    std::shared_ptr<platform::TrackingBufferDictionary> dic, int needSize) {
  using Created = platform::Result<std::shared_ptr<platform::ObjectTarget>>;
  while (static_cast<int>(dic->size()) < needSize) co_await engine::NextFrame();
  const platform::TrackingLibrary* library = engine().system<tracking::ArEngine>().library();
  if (!library) {
    platform::Log::Error("object target create failed");
    platform::Log::Info("    the run has no tracking library");
    co_return;
  }
  // From a raw model the features are computed now, which takes about a second: on a thread of
  // its own, so that frames go on meanwhile. Should the controller go first, its routine's end
  // waits for the thread, which uses the library.
  std::future<Created> creating = std::async(
      std::launch::async,
      [library,
       parameters = platform::ObjectTargetParameters{
           .buffers = *dic, .objPath = getWWWPath(ObjPath, Storage), .name = gameObject().name()}] {
        // Runs on the worker thread and uses only its captures. The address and the object's name
        // were read before the thread started.
        return library->CreateObjectTarget(parameters);
      });
  // The zero wait only polls, so get() is reached once the result is ready and does not hold up a
  // frame.
  while (creating.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
    co_await engine::NextFrame();
  Created created = creating.get();
  if (!created) {
    platform::Log::Error("object target create failed");
    platform::Log::Info("    " + created.Error());
    co_return;
  }
  // Set before the tracker is called, because LoadObjectTarget reads the target from the
  // controller.
  objTarget = std::move(created).Value();
  if (!Tracker) {
    platform::Log::Error("Object target " + objTarget->name() +
                         " has no object tracker to load it");
    co_return;
  }
  // The object is hidden whether or not the load succeeded, and OnFound shows it again. `success`
  // is only logged.
  Tracker->LoadObjectTarget(*this, [](ObjectTargetController& controller, bool success) {
    controller.gameObject().SetActive(false);
    Orvanta::SceneManagement::SceneUtilities::LogDebug(
        fmt::format("Load target: {} ({}) -> {}", controller.objTarget->name(),
                    controller.objTarget->runtimeId(), success));
  });
}

void ObjectTargetController::OnFound() { gameObject().SetActive(true); }
void ObjectTargetController::OnLost() { gameObject().SetActive(false); }

void ObjectTargetController::OnTracking(const engine::Matrix4x4& pose) {
  tracking::PoseToTransform(tracking::ToPose(pose), transform());
}

void ObjectTargetController::Dispose() {
  // Makes a second call, or one before the target exists, do nothing.
  if (!objTarget) return;
  // A tracker already closed (its scene going away first) took its targets with it.
  if (Tracker && Tracker->tracker)
    Tracker->UnloadObjectTarget(*this, [](std::shared_ptr<platform::Target> target, bool success) {
      // The callback captures nothing and reads the target it is given, since the controller may
      // be gone when the answer comes.
      platform::Log::Info(fmt::format("Unload target: {} ({}) -> {}", target->name(),
                                      target->runtimeId(), success));
    });
  // Released last: UnloadObjectTarget above still reads objTarget from this controller.
  objTarget.reset();
}
