/*
 * Builds the device path of a video from its target's folder name and the last part of its
 * address, and leaves the judgement of that path to DocumentFileInStorage.
 */
#include "media/stored_video_path.h"

#include "content_store/records/device_paths.h"
#include "engine/engine.h"
#include "media/media_lookup.h"
#include "tracking/image_targets/image_target_controller.h"

namespace media {

std::optional<std::filesystem::path> StoredVideoPath(const engine::Component& component,
                                                     const std::string& videoUrl) {
  const ImageTargetController* target = ImageTargetAtOrAbove(component);
  const std::string folder = target ? target->TargetName : "default";
  // Folders in the address are dropped: "Streams/a/clip.mp4" gives "clip.mp4", so equal file names
  // under one target share a path.
  const std::string fileName = std::filesystem::path(videoUrl).filename().string();
  return Orvanta::SceneManagement::DocumentFileInStorage(
      component.engine().services().persistentDataPath, "Videos/" + folder + "/" + fileName);
}

}  // namespace media
