/*
 * Creates the scene objects for the targets of stored datasets. Start chooses the datasets,
 * ActivateSpecificDataset makes one root object for each, and CreateTrackableObject hangs every
 * target below it with a listener, a content object and a controller for each usable picture. The
 * dataset list must be in AssetBundleManager before Start runs, otherwise nothing is created.
 * AddVideoPlayer is separate from this: it numbers video players and destroys those that fall out
 * of the cache window.
 */
#include "tracking/targets/target_manager.h"

#include <fmt/format.h>

#include "content_store/records/device_paths.h"
#include "content_store/records/scene_utilities.h"
#include "content_store/records/target_description_path.h"
#include "content_store/registry/asset_bundle_manager.h"
#include "content_store/registry/module_choice.h"
#include "engine/engine.h"
#include "engine/reflection/instantiate.h"
#include "platform/ascii_case.h"
#include "platform/log.h"
#include "platform/storage/path_combine.h"
#include "tracking/image_targets/image_tracker_behaviour.h"
#include "tracking/image_targets/multi_target_part_controller.h"
#include "tracking/listeners/base_event_listener.h"
#include "tracking/targets/video_player_holder.h"

using Orvanta::SceneManagement::AssetBundleManager;
using Orvanta::SceneManagement::DocumentFileInStorage;
using Orvanta::SceneManagement::ImageTargetInfo;
using Orvanta::SceneManagement::ModuleChoice;
using Orvanta::SceneManagement::SceneUtilities;
using Orvanta::SceneManagement::TargetInfo;

void TargetManager::Start() {
  // Taken ahead of the initFile check, so Take runs even when Start goes on to create nothing.
  const std::optional<std::string> chosen = ModuleChoice::Take();
  if (!AssetBundleManager::initFile) return;
  // A chosen dataset replaces the whole list: the other loaded datasets get no objects.
  if (chosen) return ActivateSpecificDataset(*chosen);
  for (const std::string& key : AssetBundleManager::initFile->pathsToLoadedDatasets)
    ActivateSpecificDataset(key);
}

void TargetManager::ActivateSpecificDataset(std::string item) {
  const auto* info = AssetBundleManager::GetDataSetInfoByKey(item);
  // A listed dataset whose description never arrived is skipped; the others still come.
  if (!info) {
    platform::Log::Warning("No dataset description stored for " + item +
                           "; its targets are not created");
    return;
  }
  engine::GameObject& root = engine().CreateGameObject(platform::AsciiLower(info->datasetName));
  for (const TargetInfo& target : info->dataset.targets) CreateTrackableObject(target, root);
}

// Slashes are normalised twice: in the record's path before the storage lookup, and in the result,
// because string() returns the platform's own separators. An empty result tells the caller to add
// no controller.
std::optional<std::string> TargetManager::TargetPathOf(const std::string& recordPath) const {
  const std::optional<std::filesystem::path> file = DocumentFileInStorage(
      engine().services().persistentDataPath, platform::ForwardSlashes(recordPath));
  if (!file) return std::nullopt;
  return platform::ForwardSlashes(file->string());
}

void TargetManager::CreateTrackableObject(const TargetInfo& targetInfo,
                                          engine::GameObject& parent) {
  engine::GameObject& object = engine().CreateGameObject(targetInfo.name);
  object.transform().SetParent(&parent.transform(), false);
  auto* listener = object.AddComponent<BaseEventListener>();
  engine::GameObject& content = engine().CreateGameObject("content");
  listener->content = &content;
  content.transform().SetParent(&object.transform(), false);
  if (contentLoader) {
    engine::GameObject& slot = engine::Instantiate(*contentLoader, &content.transform(), false);
    // The template waits inactive in the scene; its copies are the live content.
    slot.SetActive(true);
  }
  // configure appends to this list, so it has to start empty.
  listener->controllerList.clear();
  listener->autoLoadContent = targetInfo.autoLoadContent;
  ImageTrackerBehaviour* tracker = engine().FindObjectOfType<ImageTrackerBehaviour>();

  // Shared by single pictures and parts of a larger target, since MultiTargetPartController
  // derives from ImageTargetController. It captures locals by reference and must not outlive this
  // function.
  auto configure = [&](ImageTargetController& controller, const ImageTargetInfo& image,
                       std::string targetPath, std::string targetName) {
    // The kind is decided from the path in the record, not from the resolved file path.
    controller.targetType = Orvanta::SceneManagement::IsTargetDescriptionPath(image.path)
                                ? ImageTargetController::TargetType::LocalTargetData
                                : ImageTargetController::TargetType::LocalImage;
    // TargetPathOf has already resolved the path against the storage folder, so the controller
    // must not add a folder of its own.
    controller.Type = ImageTargetController::PathType::Absolute;
    controller.TargetName = std::move(targetName);
    controller.TargetPath = std::move(targetPath);
    if (SceneUtilities::debugEnabled)
      platform::Log::Info(fmt::format("Looking for file {0} at path {1}",
                                      platform::ForwardSlashes(image.path), controller.TargetPath));
    controller.ImageTracker = tracker;
    listener->controllerList.emplace_back(&controller);
  };

  // A picture whose path leads out of the storage folder gets no image-target component (the
  // refusal is logged): that target, or that part of it, can never be found.
  if (targetInfo.images.size() == 1) {
    // A single picture has its controller on the target object itself, with no part object in
    // between.
    const ImageTargetInfo& image = targetInfo.images.front();
    // The picture's own size is not used: a single picture keeps the default target size.
    if (std::optional<std::string> path = TargetPathOf(image.path))
      configure(*object.AddComponent<ImageTargetController>(), image, std::move(*path),
                targetInfo.name);
  } else {
    // A target without pictures also comes here. The loop then does nothing, and the object is
    // left with a listener and content but no controller.
    for (const ImageTargetInfo& image : targetInfo.images) {
      engine::GameObject& part = engine().CreateGameObject(image.name);
      part.transform().SetParent(&object.transform(), false);
      // The part is placed before its controller is added, because MultiTargetPartController
      // computes its offset to the target object at start. A part whose path is refused still gets
      // its placed object.
      part.transform().SetLocalPosition({image.position[0], image.position[1], image.position[2]});
      part.transform().SetLocalRotation(
          {image.rotation[0], image.rotation[1], image.rotation[2], image.rotation[3]});
      part.transform().SetLocalScale({image.scale[0], image.scale[1], image.scale[2]});
      std::optional<std::string> path = TargetPathOf(image.path);
      if (!path) continue;
      auto& controller = *part.AddComponent<MultiTargetPartController>();
      controller.TargetSize = image.size;
      configure(controller, image, std::move(*path), image.name);
    }
  }
  // Comes last, once content and controllers are in place: no picture has been found yet, so the
  // content starts switched off.
  listener->ContentOn(false, false);
}

void TargetManager::AddVideoPlayer(VideoPlayerHolder& controller) {
  // Numbering starts at 0 whenever the map is first created.
  if (!videoPlayers) {
    videoPlayers.emplace();
    videosCount = 0;
  }
  (*videoPlayers)[videosCount] = engine::Ref<VideoPlayerHolder>(&controller);
  platform::Log::Info("Added videoPlayer number " + std::to_string(videosCount));
  // Keeps the newest videosToCache players. With a value of 3, adding number 5 gives old = 2, so
  // player 2 goes and 3, 4 and 5 stay. For the first three, old is negative and nothing is found.
  // With 0, the player just added would be destroyed at once.
  const int old = videosCount - videosToCache;
  if (const auto entry = videoPlayers->find(old); entry != videoPlayers->end()) {
    platform::Log::Info("Destroying videoPlayer number " + std::to_string(old));
    // The holder may be gone already. Its entry is erased all the same.
    if (entry->second) entry->second->DestroyPlayer();
    videoPlayers->erase(entry);
  }
  // Raised last, because the insertion, the log and the window above all use the new player's own
  // number.
  ++videosCount;
}
