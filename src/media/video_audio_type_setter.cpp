#include "media/video_audio_type_setter.h"

#include "engine/reflection/invoke_operation.h"
#include "engine/reflection/type_registry.h"
#include "media/media_lookup.h"

// The recorder lives in the capture subsystem beside this one; it is found and told through the
// type registry, by its name and its ChangeAudioType(int) operation.
void VideoAudioTypeSetter::Start() {
  videoManager = media::FindComponentOfTypeName(*this, "VideoManager");
  ibt = media::ImageTargetAtOrAbove(*this);
  if (!ibt) return;
  ibt->TargetFound.Add(this, &VideoAudioTypeSetter::Found);
  ibt->TargetLost.Add(this, &VideoAudioTypeSetter::Lost);
  if (setOnStart) Found(nullptr);
}

void VideoAudioTypeSetter::OnDestroy() {
  if (!ibt) return;
  ibt->TargetFound.Remove(this, &VideoAudioTypeSetter::Found);
  ibt->TargetLost.Remove(this, &VideoAudioTypeSetter::Lost);
}

void VideoAudioTypeSetter::Found(ImageTargetController::TargetHandle) { Apply(audioType); }
void VideoAudioTypeSetter::Lost(ImageTargetController::TargetHandle) { Apply(AudioType::noAudio); }

void VideoAudioTypeSetter::Apply(AudioType type) {
  if (!videoManager) return;
  engine::InvokeOperation(engine::TypeRegistry::Instance(), *videoManager, "ChangeAudioType",
                          static_cast<int>(type));
}
