/*
 * Runs the start-up: loads the stored content, checks the connection and, when online, refreshes
 * the records and pictures from the content server before the main scene loads. The downloads are
 * separate coroutines that meet in two counters, downloading and downloadingTotal, and
 * SceneLoadSequence waits for downloading to reach zero. A step must therefore count its follow-up
 * work before it drops its own count. Results go into the static AssetBundleManager. A failed
 * download leaves the stored content in use, while a missing connection or an outdated app leads
 * to a splash.
 */
#include "content/startup/initializer.h"

#include <fmt/format.h>

#include <optional>
#include <utility>

#include "content_store/bundles/asset_bundles.h"
#include "content_store/records/asset_bundle_manifest_loader.h"
#include "content_store/records/device_paths.h"
#include "content_store/records/file_loader.h"
#include "content_store/records/init_file.h"
#include "content_store/records/json_loader.h"
#include "content_store/records/news_file.h"
#include "content_store/records/scene_utilities.h"
#include "content_store/registry/asset_bundle_manager.h"
#include "engine/animation/animator.h"
#include "engine/engine.h"
#include "engine/ui/slider.h"
#include "guide/call_from_code_trigger.h"
#include "localization/localization_manager.h"
#include "localization/localized_text.h"
#include "platform/ascii_case.h"
#include "platform/codec/image_codec.h"
#include "platform/device/device.h"
#include "platform/json/json_mapper.h"
#include "platform/log.h"
#include "platform/storage/file_system.h"

using Orvanta::SceneManagement::AssetBundleManager;
using Orvanta::SceneManagement::AssetBundleManifestLoader;
using Orvanta::SceneManagement::DataSetInfo;
using Orvanta::SceneManagement::FileLoader;
using Orvanta::SceneManagement::InitFile;
using Orvanta::SceneManagement::JSONLoader;
using Orvanta::SceneManagement::NewsFile;
using Orvanta::SceneManagement::SceneUtilities;
using platform::Log;

namespace {

constexpr float kNetworkCheckSeconds = 0.25f;
constexpr const char* kLogoLoopParameter = "loop";

// The loader's text, "" when nothing arrived (the loader has logged why).
std::string ReceivedText(const JSONLoader& loader) {
  const std::string* text = loader.GetJSON();
  return text ? *text : std::string();
}

void LogJsonResult(const std::string& text) { SceneUtilities::LogDebug("JSON result:\n" + text); }

// The record in a downloaded document; nothing when the download failed, the text was empty or
// it does not read as the record (logged, so that a broken document is noticed).
template <class Record>
std::optional<Record> MapDocument(const JSONLoader& loader, std::string_view document) {
  if (!loader.isLoaded) return std::nullopt;
  platform::JsonResult<Record> mapped = platform::FromJson<Record>(ReceivedText(loader));
  if (mapped.IsError())
    Log::Warning(
        fmt::format("{} from the content server is not usable: {}", document, mapped.Error()));
  return std::move(mapped).TakeRecord();
}

}  // namespace

// Keeps this object alive through the scene change that SceneLoadSequence starts.
void Initializer::Awake() { engine().scenes().DontDestroyOnLoad(gameObject()); }

void Initializer::Start() {
  if (logoAnimation) logoAnimation->SetBool(kLogoLoopParameter, true);
  if (!loadingSlider)
    Log::Error("Initializer on " + gameObject().name() +
               " has no loadingSlider; progress is not shown");
  StartCoroutine(Sequence());
}

void Initializer::SetNetworkOK(bool value) {
  // An unchanged value returns before the log, so only a change of state is reported.
  if (value == networkOK) return;
  if (SceneUtilities::debugEnabled) {
    const platform::Device* device = engine().services().device;
    Log::Info(std::string(platform::ToString(
        device ? device->InternetReachability() : platform::NetworkReachability::NotReachable)));
  }
  networkOK = value;
}

// Takes the number of jobs still running and shows the finished ones: with a total of 5 and a
// value of 2, text and slider show 3 of 5. Callers raise downloadingTotal first, so a new job
// makes that 6 and 3 and the finished count stays at 3 instead of dropping.
void Initializer::SetDownloading(int value) {
  downloading = value;
  const int finished = downloadingTotal - downloading;
  if (loadingText)
    loadingText->ReloadText(std::to_string(finished), std::to_string(downloadingTotal));
  if (loadingSlider) {
    loadingSlider->SetMaxValue(static_cast<float>(downloadingTotal));
    loadingSlider->SetValue(static_cast<float>(finished));
  }
}

// Enters the same waiting sequence as the online start, so a call during downloads still waits for
// them, and badVersion still stops the load.
void Initializer::SceneLoad() { StartCoroutine(SceneLoadSequence()); }

engine::Routine Initializer::Sequence() {
  // Runs to its end without a wait, so localsLoaded is settled before it is read below.
  LocalLoadSequence();
  co_await engine::Run(CheckNetworkStatus(kNetworkCheckSeconds));
  if (networkOK) {
    // Counted before the scene load starts waiting, so that the wait cannot end early.
    StartCoroutine(DownloadCoroutineCounter(RemoteLoadSequence()));
    StartCoroutine(SceneLoadSequence());
    co_return;
  }
  // Offline, the scene is not loaded from here. The stored content only decides which splash
  // appears, and SceneLoad remains the way on.
  if (AssetBundleManager::localsLoaded)
    ShowSplash(noInternetSplashTrigger, "noInternetSplashTrigger", 1);
  else
    ShowSplash(noContentSplashTrigger, "noContentSplashTrigger", 1);
}

void Initializer::LocalLoadSequence() {
  if (loadingText) loadingText->ChangeKeyAndReload(std::string(PRE_DOWNLOADING_KEY));
  if (SceneUtilities::debugEnabled) {
    // The engine keeps one bundle cache, used for reading and writing alike.
    const std::string cache = engine().system<bundles::AssetBundles>().cache().folder().string();
    Log::Info("Checking Local availbility.\ncacheCount = 1\ncurrentCacheForWriting = " + cache +
              "\ndefaultCache = " + cache + "\ncaching system is ready? true");
  }
  // DownloadImage and NewsFileManager::GetImage read the server path from AssetBundleManager, not
  // from SceneUtilities, so it is copied over before either can run.
  AssetBundleManager::serverPath = SceneUtilities::serverPath;
  AssetBundleManager::settingsStore = engine().services().settings;
  AssetBundleManager::LoadLocals();
}

// Lets the given time pass and then asks the device once; the answer is not polled in between.
// With 0.25 s and frames of 0.1 s it waits three frames, leaving 0.15, 0.05 and then -0.05.
engine::Routine Initializer::CheckNetworkStatus(float durationOfCheck) {
  while (durationOfCheck > 0) {
    durationOfCheck -= static_cast<float>(engine().time().deltaTime());
    co_await engine::NextFrame();
  }
  // Without a device the start counts as offline, so Sequence goes to a splash and no download is
  // tried.
  const platform::Device* device = engine().services().device;
  if (!device) Log::Error("Initializer: no device to ask for its connection; running as offline");
  const platform::NetworkReachability reachability =
      device ? device->InternetReachability() : platform::NetworkReachability::NotReachable;
  SetNetworkOK(reachability != platform::NetworkReachability::NotReachable);
}

std::string Initializer::contentServerError;

// Every early co_return here still counts as finished: DownloadCoroutineCounter wraps this routine
// and lowers the count when it ends, which lets SceneLoadSequence go on with the stored content.
engine::Routine Initializer::RemoteLoadSequence() {
  // The text is static and outlives this object. Left over from an earlier start, it would keep
  // ContentServerNotice visible although the server now answers.
  contentServerError.clear();
  {
    AssetBundleManifestLoader manifestLoader(engine().system<bundles::AssetBundles>());
    co_await engine::Run(manifestLoader.DownloadManifestCoroutine(SceneUtilities::serverPath));
    if (manifestLoader.error.empty()) {
      AssetBundleManager::mainManifest = manifestLoader.GetManifest();
    } else {
      // The manifest is this run's: one from an earlier start in this process no longer holds.
      AssetBundleManager::mainManifest = nullptr;
      contentServerError = fmt::format("The content server at {} cannot be reached: {}",
                                       SceneUtilities::serverPath, manifestLoader.error);
      Log::Error(contentServerError + "; going on with the stored content");
      SceneUtilities::LogDebug("Manifest error: " + manifestLoader.error +
                               ". Continue only with local cached files.");
    }
  }
  // Besides the error branch, this stops a run whose loader reported no error but gave no
  // manifest.
  if (!AssetBundleManager::mainManifest) co_return;

  JSONLoader initLoader(engine().services().web);
  co_await engine::Run(
      initLoader.DownloadJSONCoroutine(SceneUtilities::serverPath, std::string(INIT_FILE_PATH)));
  LogJsonResult(ReceivedText(initLoader));
  std::optional<InitFile> initFile = MapDocument<InitFile>(initLoader, INIT_FILE_PATH);
  if (!initFile) {
    Log::Warning("No start-up document from the content server; going on with the stored content");
    co_return;
  }
  // Comes before the version check, so the new document is taken over even when this app turns out
  // to be too old for it.
  AssetBundleManager::UpdateInit(*initFile);

  const platform::Device* device = engine().services().device;
  const std::string applicationVersion = device ? device->ApplicationVersion() : std::string();
  SceneUtilities::LogDebug("App version is: " + applicationVersion);
  const float version = SceneUtilities::VersionStringToFloat(applicationVersion);
  const float minVersion = SceneUtilities::VersionStringToFloat(initFile->minVersion);
  // Only a strictly lower version is refused; one equal to minVersion passes.
  if (version < minVersion) {
    SceneUtilities::LogDebug(
        fmt::format("App version is below required version: {}<{}", version, minVersion));
    ShowSplash(pleaseUpdateSplashTrigger, "pleaseUpdateSplashTrigger", 0);
    // Set before this routine ends and its count drops. SceneLoadSequence wakes only after that,
    // so it sees the flag and does not load the scene behind the splash.
    badVersion = true;
    co_return;
  }
  badVersion = false;

  // Awaited, unlike the dataset downloads below, so the news has been handled before the first of
  // them starts.
  if (!initFile->pathToNewsFile.empty())
    co_await engine::Run(DownloadNews(initFile->pathToNewsFile));

  // Shown from the next progress refresh on.
  if (loadingText) loadingText->key = std::string(DOWNLOADING_IMAGES_KEY);
  // Started without waiting, so the datasets load side by side. This relies on StartCoroutine
  // running each routine up to its first wait, where it has already counted itself: with two
  // datasets the count goes from 1 to 3, then to 2 when this routine's wrapper ends, and never
  // touches zero in between.
  for (const std::string& datasetName : initFile->pathsToAllDatasets)
    StartCoroutine(DownloadDatasetInfo(datasetName));
}

engine::Routine Initializer::DownloadNews(std::string pathToNewsFile) {
  JSONLoader loader(engine().services().web);
  co_await engine::Run(loader.DownloadJSONCoroutine(SceneUtilities::serverPath, pathToNewsFile));
  LogJsonResult(ReceivedText(loader));
  std::optional<NewsFile> news = MapDocument<NewsFile>(loader, pathToNewsFile);
  if (!news) {
    Log::Warning("No news from the content server; the held news stays");
    co_return;
  }
  // Equal or older news leaves the held one, with its shown flag, as it is.
  if (!AssetBundleManager::newsFile || AssetBundleManager::newsFile->version < news->version) {
    // Reached with no held news or a higher version, such as 4 over a held 3. The document's own
    // flag is overwritten, so the panel opens for the new version.
    news->shown = false;
    AssetBundleManager::UpdateNews(std::move(*news));
  }
}

// Takes the name by value because the start-up document it comes from is local to
// RemoteLoadSequence, which ends while this download is still running.
engine::Routine Initializer::DownloadDatasetInfo(std::string datasetName) {
  ++downloadingTotal;
  SetDownloading(downloading + 1);
  SceneUtilities::LogDebug("Downloading datasetInfo for " + datasetName +
                           ". Download count: " + std::to_string(downloading));

  {
    const std::string document = std::string(DATASETS_PATH) + datasetName + ".json";
    JSONLoader loader(engine().services().web);
    co_await engine::Run(loader.DownloadJSONCoroutine(SceneUtilities::serverPath, document));
    LogJsonResult(ReceivedText(loader));
    if (std::optional<DataSetInfo> info = MapDocument<DataSetInfo>(loader, document)) {
      // The registry keeps its own copy; the pictures are fetched for a separate one.
      AssetBundleManager::AddDataSetInfoContainer(datasetName, *info);
      // Returns without waiting for the pictures, but they are counted by then, so lowering this
      // dataset's own count below cannot release the scene load early.
      DownloadDatasetContent(*info);
    } else {
      Log::Warning("No description of dataset " + datasetName +
                   " from the content server; the stored one stays");
    }
  }

  SetDownloading(downloading - 1);
  SceneUtilities::LogDebug("Finished dataset " + datasetName +
                           ". Download count: " + std::to_string(downloading));
}

// The scan counts as one job of its own and each picture as another: three missing pictures raise
// downloadingTotal by 4. Its own job is finished before the function returns, while the pictures
// go on.
void Initializer::DownloadDatasetContent(const DataSetInfo& data) {
  ++downloadingTotal;
  SetDownloading(downloading + 1);
  const std::filesystem::path& storage = engine().services().persistentDataPath;
  for (const auto& target : data.dataset.targets) {
    for (const auto& image : target.images) {
      // A path that leads out of the storage folder is refused (and logged) like a file present.
      const std::optional<std::filesystem::path> localPath =
          Orvanta::SceneManagement::DocumentFileInStorage(storage, image.path);
      if (!localPath || platform::FileExists(*localPath)) continue;
      SceneUtilities::LogDebug(fmt::format(
          "Could not find image at path: {0} from dataset {1}. Attempting to download image.",
          localPath->string(), platform::AsciiLower(data.datasetName)));
      StartCoroutine(DownloadCoroutineCounter(DownloadImage(image.path, *localPath)));
    }
  }
  SetDownloading(downloading - 1);
}

engine::Routine Initializer::DownloadImage(std::string imagePath, std::filesystem::path localPath) {
  FileLoader loader(engine().services().web);
  // A server may answer with anything (a login page in place of the picture); what is not a
  // picture is not kept, so the next start fetches it again.
  loader.RequireThat([codec = engine().services().imageCodec](const platform::Bytes& bytes) {
    // An empty string accepts the bytes, any other text refuses them and gives the reason. Without
    // a codec nothing can be checked, so every picture is refused.
    if (!codec) return std::string("no image codec to check the picture");
    const platform::Result<platform::Image> picture = codec->Decode(bytes);
    return picture ? std::string() : "the answer is no picture (" + picture.Error() + ")";
  });
  co_await engine::Run(
      loader.DownloadFileCoroutine(AssetBundleManager::serverPath, imagePath, localPath));
}

// Keeps a routine counted from before its first step until after its last. The inner routines
// report failure by returning, so a failed download lowers the count as well and cannot hold up
// the scene load.
engine::Routine Initializer::DownloadCoroutineCounter(engine::Routine routine) {
  ++downloadingTotal;
  SetDownloading(downloading + 1);
  co_await engine::Run(std::move(routine));
  SetDownloading(downloading - 1);
}

// The waits are in order: downloads, then localisation, then the logo animation. The scene is
// requested only after the last one.
engine::Routine Initializer::SceneLoadSequence() {
  while (downloading > 0) co_await engine::NextFrame();
  // Read again each frame: the manager may go away while we wait.
  while (LocalizationManager::instance && !LocalizationManager::instance->GetIsReady())
    co_await engine::NextFrame();
  // Start switched the loop on; it is switched off here so that the wait below can see the
  // animation run out.
  if (logoAnimation) logoAnimation->SetBool(kLogoLoopParameter, false);
  if (loadingText) loadingText->ChangeKeyAndReload(std::string(SCENE_LOAD_KEY));
  // Skipped without a controller, which has no state to reach the end of. The animator is tested
  // again on each pass because it may be destroyed during the wait.
  if (logoAnimation && logoAnimation->runtimeAnimatorController())
    while (logoAnimation && logoAnimation->GetCurrentAnimatorStateInfo(0).normalizedTime < 1)
      co_await engine::NextFrame();
  // Checked only now because RemoteLoadSequence may set it while this routine is waiting for the
  // downloads.
  if (badVersion) co_return;
  Log::Info(fmt::format("Start-up downloads ended: {} of {}; loading scene {}",
                        downloadingTotal - downloading, downloadingTotal, mainSceneName));
  engine().scenes().LoadSceneAsync(mainSceneName);
}

// The name serves the log only. With no trigger assigned the start still stops where the splash
// would have been, since the callers do not go on to load the scene.
void Initializer::ShowSplash(const engine::Ref<CallFromCodeTrigger>& trigger,
                             const char* triggerName, int index) {
  if (trigger)
    trigger->OnCallFromCode(index);
  else
    Log::Error(std::string("Initializer has no ") + triggerName + "; no splash is shown");
}
