#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/audio/audio_clip_request.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/routines/routine.h"

class ImageTargetEventListener;

// Plays a sound file from a URL while its target is found: the first found streams the file and
// playback begins once a tenth has arrived; a loss pauses, the next found resumes. Components
// whose grandparents share a name share one stream (the first one's), so copies of the same
// content fetch the sound once and carry on where it was paused.
class StreamAudio : public engine::Component {
 public:
  StreamAudio() : Component(false) {}

  // Owner of each shared stream by grandparent name, for the whole run. An owner removes its
  // entry when it is destroyed, so a stream of a scene that was left is never used.
  static std::map<std::string, engine::Ref<StreamAudio>>& staticStreamingAudioSources();

  // Configured in the scene or the content.
  bool isStatic = true;
  std::string url;
  engine::AudioType audioType = engine::AudioType::UNKNOWN;
  bool resumeOnFound = true;

  bool isPrepared = false;
  bool isPaused = false;
  engine::Ref<engine::AudioSource> audioSource;
  engine::Ref<StreamAudio> staticStream;
  engine::Ref<ImageTargetEventListener> imageTargetListener;

  void TargetFound();
  void TargetLost();
  void PauseAudio();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  // The stream this component uses: its own, or the shared one.
  StreamAudio* Stream() const;
  static engine::Routine PrepareAudio(StreamAudio& stream);
  static engine::Routine PlayAudio(StreamAudio& stream);
  std::string GrandparentName() const;
  std::string ParentName() const;

  std::shared_ptr<engine::AudioClipRequest> request_;
};
