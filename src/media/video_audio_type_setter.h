#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "tracking/image_targets/image_target_controller.h"

// Tells the screen recorder which sound to record while its target is found (its own video's
// sound, say) and to record none once the target is lost.
class VideoAudioTypeSetter : public engine::Component {
 public:
  // The recorder's sound sources, by the numbers it takes them.
  enum class AudioType { noAudio = 0, inGameAudio = 1, microphoneAudio = 2, all = 3 };

  VideoAudioTypeSetter() : Component(false) {}

  bool setOnStart = true;
  AudioType audioType = AudioType::noAudio;
  engine::Ref<ImageTargetController> ibt;
  // The scene's recorder (VideoManager).
  engine::Ref<engine::Component> videoManager;

  void Found(ImageTargetController::TargetHandle target);
  void Lost(ImageTargetController::TargetHandle target);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void Apply(AudioType type);
};
