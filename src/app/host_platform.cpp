/*
 * Builds the backends a run uses on this machine and hands them out as one bundle of pointers. The
 * constructor does this in a single pass: each step whose failure ends the setup stores a message
 * in error_ and returns, and the bundle is filled in only after the last of those steps has
 * passed. The helpers before it turn the options into settings or into a backend behind its
 * platform interface. A caller has to look at error() before using services(), because after a
 * failure the pointers were not set here.
 */
#include "app/host_platform.h"

#include <system_error>

#include "backends/capture/file_microphone.h"
#include "backends/device/user_folders.h"
#include "backends/media/null_audio_output.h"
#include "backends/media/sdl_audio_output.h"
#include "backends/tracking/opencv_tracking_library.h"
#include "backends/tracking/scripted_tracking_library.h"
#include "platform/log.h"
#include "platform/storage/file_system.h"

namespace app {
namespace {

// A device that does not open costs the run its sound, not its start: the reason is logged as a
// warning and the null output takes its place, so the caller gets an output either way.
std::unique_ptr<platform::AudioOutput> SoundOutput(bool mute) {
  if (!mute) {
    auto device = platform::SdlAudioOutput::Open();
    if (device) return std::move(device).Value();
    platform::Log::Warning("Playing without sound: " + device.Error());
  }
  return std::make_unique<platform::NullAudioOutput>();
}

platform::HostDeviceSettings DeviceSettings(const HostPlatformOptions& options) {
  platform::HostDeviceSettings settings;
  settings.applicationVersion = options.applicationVersion;
  settings.forcedReachability = options.forcedReachability;
  settings.forcedLanguage = options.forcedLanguage;
  return settings;
}

platform::Result<std::unique_ptr<platform::TrackingLibrary>> MakeTracking(
    const std::string& tracker, bool inlineTracking) {
  using Made = platform::Result<std::unique_ptr<platform::TrackingLibrary>>;
  if (tracker == "opencv") {
    platform::ImageTrackerSettings settings;
    settings.threaded = !inlineTracking;
    return Made::Success(std::make_unique<platform::OpenCvTrackingLibrary>(settings));
  }
  if (tracker.starts_with("scripted:")) {
    // Nine is the length of "scripted:", so "scripted:walk.json" leaves "walk.json" as the
    // timeline's path.
    auto timeline = platform::ScriptedTimeline::FromFile(tracker.substr(9));
    if (!timeline) return Made::Failure(timeline.Error());
    return Made::Success(
        std::make_unique<platform::ScriptedTrackingLibrary>(std::move(timeline).Value()));
  }
  return Made::Failure("unknown tracker '" + tracker + "' (opencv or scripted:TIMELINE.json)");
}

// The whole file is read and decoded up front, so a missing or undecodable sound stops the setup
// with a message instead of surfacing when something starts to record.
platform::Result<std::shared_ptr<platform::MicrophoneDevice>> MicrophoneHearing(
    const std::filesystem::path& file, const platform::AudioDecoder& decoder) {
  using Made = platform::Result<std::shared_ptr<platform::MicrophoneDevice>>;
  auto bytes = platform::ReadFileBytes(file);
  if (!bytes) return Made::Failure("Cannot read the microphone's sound file: " + bytes.Error());
  auto sound = decoder.Decode(bytes.Value());
  if (!sound)
    return Made::Failure("Cannot decode the microphone's sound file " + file.string() + ": " +
                         sound.Error());
  return Made::Success(std::make_shared<platform::FileMicrophone>(file.filename().string(),
                                                                  std::move(sound).Value()));
}

// Answers are kept beside the bundles: what can be fetched again.
platform::WebSettings CachingWebSettings(const HostPlatformOptions& options) {
  platform::WebSettings settings = options.web;
  // A folder already set in the web settings wins. Otherwise a cacheDir of "cache" gives
  // "cache/WebCache", and with no cacheDir a dataDir of "data" gives "data/WebCache".
  if (settings.httpCacheFolder.empty())
    settings.httpCacheFolder =
        (options.cacheDir.empty() ? options.dataDir : options.cacheDir) / "WebCache";
  return settings;
}

}  // namespace

HostPlatform::HostPlatform(const HostPlatformOptions& options)
    : web_(CachingWebSettings(options)),
      device_(DeviceSettings(options)),
      imageCodec_(options.imageLimits),
      permissions_(options.deniedPermissions),
      videoDecoder_(options.imageLimits) {
  // This comes first because the settings store is opened in this folder. A folder that already
  // exists is no error, and the error code keeps a failure from being thrown out of the
  // constructor.
  std::error_code ec;
  std::filesystem::create_directories(options.dataDir, ec);
  if (ec) {
    error_ = "Cannot create the data folder " + options.dataDir.string() + ": " + ec.message();
    return;
  }
  settings_ = std::make_unique<platform::SqliteSettingsStore>(
      platform::SqliteSettingsStore::FileIn(options.dataDir));
  // The store is an object even when it could not open, so the failure has to be asked for here,
  // unlike the steps below that return a result.
  if (!settings_->OpenError().empty()) {
    error_ = "Cannot open the settings store: " + settings_->OpenError();
    return;
  }
  analytics_ = std::make_unique<platform::JsonLinesAnalytics>(options.dataDir / "analytics.jsonl");
  auto tracking = MakeTracking(options.tracker, options.inlineTracking);
  if (!tracking) {
    error_ = tracking.Error();
    return;
  }
  tracking_ = std::move(tracking).Value();
  auto camera = platform::OpenCameraSource(options.camera, options.cameraOptions);
  if (!camera) {
    error_ = camera.Error();
    return;
  }
  camera_ = std::move(camera).Value();
  auto fonts = platform::FreeTypeFontService::Open(options.fontsDir);
  if (!fonts) {
    error_ = "Cannot load the interface fonts: " + fonts.Error();
    return;
  }
  fonts_ = std::move(fonts).Value();
  std::shared_ptr<platform::MicrophoneDevice> fileMicrophone;
  if (!options.microphoneFile.empty()) {
    // The decoder is a member, so it is already built when the constructor's body runs, whatever
    // its place among the members.
    auto made = MicrophoneHearing(options.microphoneFile, audioDecoder_);
    if (!made) {
      error_ = made.Error();
      return;
    }
    fileMicrophone = std::move(made).Value();
  }
  // A null fileMicrophone means that no file was named; a file that failed to load has already
  // ended the setup.
  microphones_ =
      std::make_unique<platform::HostMicrophones>(options.systemMicrophones, fileMicrophone);

  // The bundle only borrows: the objects belong to this HostPlatform, so the pointers are good
  // only while it lives and stays where it is in memory.
  services_.web = &web_;
  services_.settings = settings_.get();
  services_.device = &device_;
  services_.analytics = analytics_.get();
  services_.urlOpener = &urlOpener_;
  services_.imageCodec = &imageCodec_;
  services_.tracking = tracking_.get();
  services_.camera = camera_.get();
  services_.modelImporter = &modelImporter_;
  services_.fonts = fonts_.get();
  services_.permissions = &permissions_;
  services_.recorders = &recorders_;
  services_.microphones = microphones_.get();
  share_ = std::make_unique<platform::DesktopShareService>(urlOpener_, imageCodec_,
                                                           options.dataDir / "Shared");
  services_.share = share_.get();
  if (options.galleryDir.empty()) {
    const platform::UserFolders folders = platform::UserFolders::Read();
    gallery_ = std::make_unique<platform::FolderGallery>(folders.pictures / "Orvanta",
                                                         folders.videos / "Orvanta", urlOpener_);
  } else {
    gallery_ = std::make_unique<platform::FolderGallery>(options.galleryDir, urlOpener_);
  }
  services_.gallery = gallery_.get();
  services_.videoDecoder = &videoDecoder_;
  services_.audioDecoder = &audioDecoder_;
  audioOutput_ = SoundOutput(options.mute);
  services_.audioOutput = audioOutput_.get();
  services_.spectrumTransform = &spectrumTransform_;
  // Absolute: components turn it into file:// addresses, which have no relative form.
  services_.persistentDataPath = std::filesystem::absolute(options.dataDir, ec);
  // The fallback reuses the data path made absolute just before, so that assignment has to come
  // first.
  services_.cachePath = options.cacheDir.empty() ? services_.persistentDataPath
                                                 : std::filesystem::absolute(options.cacheDir, ec);
  services_.streamingAssetsPath = options.assetsDir;
}

}  // namespace app
