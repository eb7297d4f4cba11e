// The setter lives in the media subsystem and the recorder in capture; they meet only through the
// type registry, as the application registers them.
#include "media/video_audio_type_setter.h"

#include <gtest/gtest.h>

#include "app/all_types.h"
#include "capture/video_manager.h"
#include "engine/engine.h"
#include "tracking/image_targets/image_target_controller.h"

namespace app {
namespace {

TEST(VideoAudioTypeSetterTest, TheRecordersSoundFollowsTheTargetThroughTheRegistry) {
  RegisterAllTypes();
  engine::Engine engine{platform::Services{}};
  auto* recorder = engine.CreateGameObject("Recorder").AddComponent<VideoManager>();
  engine::GameObject& page = engine.CreateGameObject("page1");
  auto* target = page.AddComponent<ImageTargetController>();
  target->SetEnabled(false);  // never loaded: the test raises its events
  engine::GameObject& video = engine.CreateGameObject("video");
  video.transform().SetParent(&page.transform(), false);
  video.SetActive(false);
  auto* setter = video.AddComponent<VideoAudioTypeSetter>();
  setter->audioType = VideoAudioTypeSetter::AudioType::all;
  video.SetActive(true);
  engine.Tick(1.0 / 60);
  EXPECT_EQ(recorder->audioType, VideoManager::AudioType::all) << "set on start";

  target->TargetLost.Raise(nullptr);
  EXPECT_EQ(recorder->audioType, VideoManager::AudioType::noAudio);
  setter->audioType = VideoAudioTypeSetter::AudioType::microphoneAudio;
  target->TargetFound.Raise(nullptr);
  EXPECT_EQ(recorder->audioType, VideoManager::AudioType::microphoneAudio);
}

}  // namespace
}  // namespace app
