#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "content_store/records/data_set_info.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/routines/routine.h"

namespace engine {
class Animator;
class Slider;
}  // namespace engine

class CallFromCodeTrigger;
class LocalizedText;

// The start-up scene's component that brings the application from launch to its main scene:
// it loads the stored registry, checks the device's connection and then either shows an
// offline splash or refreshes the registry from the content server (manifest, start-up
// document, news, every dataset description and every target picture not yet on the device),
// showing the progress of the counted downloads. Once they have all ended, the language files
// are ready and the logo has played out, it loads the main scene.
//
// Its object survives scene loads. Every load of the start-up scene runs the sequence again with
// its own component; earlier ones stay idle.
class Initializer : public engine::Component {
 public:
  static constexpr std::string_view INIT_FILE_PATH = "InitFile.json";
  static constexpr std::string_view DATASETS_PATH = "Datasets/";
  static constexpr std::string_view PRE_DOWNLOADING_KEY = "pre_downloading_key";
  static constexpr std::string_view DOWNLOADING_IMAGES_KEY = "downloading_images_key";
  // The loading text's key while the main scene is about to load.
  static constexpr std::string_view SCENE_LOAD_KEY = "textof_moduledownloadbutton";

  Initializer() : Component(false) {}

  // Configured in the scene. The logo, the loading text and the splash triggers are optional;
  // the slider is required.
  engine::Ref<engine::Animator> logoAnimation;
  std::string mainSceneName;
  engine::Ref<LocalizedText> loadingText;
  engine::Ref<engine::Slider> loadingSlider;
  engine::Ref<CallFromCodeTrigger> noContentSplashTrigger;
  engine::Ref<CallFromCodeTrigger> noInternetSplashTrigger;
  engine::Ref<CallFromCodeTrigger> pleaseUpdateSplashTrigger;

  bool NetworkOK() const { return networkOK; }
  // A change logs the device's reachability with the debug flag on.
  void SetNetworkOK(bool value);
  // The counted downloads still running; every set refreshes the progress display.
  int Downloading() const { return downloading; }
  void SetDownloading(int value);
  // The counted downloads started so far; never decreases.
  int DownloadingTotal() const { return downloadingTotal; }
  bool BadVersion() const { return badVersion; }
  // Why the latest refresh could not use the content server (its address and the transfer's
  // error); empty when it could. The main screen tells the user, who would otherwise see only
  // an empty or stale registry.
  static std::string contentServerError;

  // Goes on to the main scene once nothing is downloading, the languages are ready and the logo
  // has played out; the start-up never calls it itself on the offline branches, a control does.
  // Does not load the scene while the application is too old for the content.
  void SceneLoad();

  // The steps of the refresh, public for the sequence's own use.
  engine::Routine DownloadDatasetInfo(std::string datasetName);
  // Starts the download of every picture of the dataset that is not on the device yet.
  void DownloadDatasetContent(const Orvanta::SceneManagement::DataSetInfo& data);
  // Counts `routine` as one download for as long as it runs, however it ends.
  engine::Routine DownloadCoroutineCounter(engine::Routine routine);

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Routine Sequence();
  void LocalLoadSequence();
  engine::Routine CheckNetworkStatus(float durationOfCheck);
  engine::Routine RemoteLoadSequence();
  engine::Routine DownloadNews(std::string pathToNewsFile);
  engine::Routine SceneLoadSequence();
  engine::Routine DownloadImage(std::string imagePath, std::filesystem::path localPath);
  void ShowSplash(const engine::Ref<CallFromCodeTrigger>& trigger, const char* triggerName,
                  int index);

  bool networkOK = false;
  bool badVersion = false;
  int downloading = 0;
  int downloadingTotal = 0;
};
