#pragma once

#include <map>
#include <optional>
#include <string>

#include "content_store/records/target_info.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

class VideoPlayerHolder;

// Turns the stored dataset descriptions into trackable targets when the AR scene starts: those of
// the module a gallery card chose to play, else of every loaded dataset. For each target it builds,
// under a root named after the dataset in lower case:
//   <target name>    BaseEventListener (+ ImageTargetController for a single picture)
//     content        the listener's content, holding an instance of the content-loader template
//     <image name>   one per picture of a multi-picture target, with a MultiTargetPartController
// It also keeps the register of video players and destroys the oldest beyond videosToCache.
class TargetManager : public engine::Component {
 public:
  TargetManager() : Component(false) {}

  // Configured in the scene: instantiated into every target's content.
  engine::Ref<engine::GameObject> contentLoader;

  std::optional<std::map<int, engine::Ref<VideoPlayerHolder>>> videoPlayers;
  int videosCount = 0;
  int videosToCache = 5;

  void ActivateSpecificDataset(std::string item);
  void CreateTrackableObject(const Orvanta::SceneManagement::TargetInfo& targetInfo,
                             engine::GameObject& parent);
  void AddVideoPlayer(VideoPlayerHolder& controller);

 protected:
  void Start() override;

 private:
  // The persistent data folder combined with a record's picture path, forward slashes throughout;
  // nothing when the path leads out of that folder.
  std::optional<std::string> TargetPathOf(const std::string& recordPath) const;
};
