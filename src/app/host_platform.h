#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "backends/analytics/json_lines_analytics.h"
#include "backends/camera/camera_sources.h"
#include "backends/capture/desktop_permissions.h"
#include "backends/capture/desktop_share.h"
#include "backends/capture/ffmpeg_mp4_recorder.h"
#include "backends/capture/sdl_microphone.h"
#include "backends/codec/opencv_image_codec.h"
#include "backends/codec/rsvg_vector_rasteriser.h"
#include "backends/device/host_device.h"
#include "backends/media/ffmpeg_audio_decoder.h"
#include "backends/media/ffmpeg_video_decoder.h"
#include "backends/media/fftw_spectrum_transform.h"
#include "backends/model/gltf_model_importer.h"
#include "backends/store/sqlite_settings_store.h"
#include "backends/text/freetype_font_service.h"
#include "backends/url/system_url_opener.h"
#include "backends/web/curl_web_service.h"
#include "platform/media/audio_output.h"
#include "platform/services.h"
#include "platform/tracking/camera_device.h"
#include "platform/tracking/tracking_library.h"
#include "platform/web/web_settings.h"

namespace app {

struct HostPlatformOptions {
  std::filesystem::path dataDir;
  // What can be fetched again (the content bundles); empty: the data folder.
  std::filesystem::path cacheDir;
  std::filesystem::path assetsDir;
  std::string applicationVersion;
  std::optional<platform::NetworkReachability> forcedReachability;
  std::optional<platform::SystemLanguage> forcedLanguage;
  platform::WebSettings web;
  platform::ImageLimits imageLimits;
  // The AR camera source and tracking library ("opencv" or "scripted:TIMELINE.json").
  std::string camera = "none";
  platform::CameraSourceOptions cameraOptions;
  std::string tracker = "opencv";
  // The image tracker works on the frame loop's thread: each frame is tracked before the next
  // (unpaced runs, whose frames do not wait for the wall clock).
  bool inlineTracking = false;
  std::filesystem::path fontsDir = platform::FreeTypeFontService::InstalledFontsFolder();
  std::set<std::string> deniedPermissions;
  // Empty: the user's pictures and videos folders, each with a folder "Orvanta" in it.
  std::filesystem::path galleryDir;
  // A sound file a headless microphone plays, listed first; empty: none.
  std::filesystem::path microphoneFile;
  // SDL2's capture devices (a windowed run has a user in front of it to speak).
  bool systemMicrophones = false;
  bool mute = false;
};

// The real backends of a run on this machine, wired into one services bundle.
class HostPlatform {
 public:
  explicit HostPlatform(const HostPlatformOptions& options);

  // Empty when every backend came up; otherwise what failed.
  const std::string& error() const { return error_; }
  const platform::Services& services() const { return services_; }

 private:
  std::string error_;
  platform::CurlWebService web_;
  std::unique_ptr<platform::SqliteSettingsStore> settings_;
  platform::HostDevice device_;
  std::unique_ptr<platform::JsonLinesAnalytics> analytics_;
  platform::SystemUrlOpener urlOpener_;
  platform::OpenCvImageCodec imageCodec_;
  platform::RsvgVectorRasteriser vectorRasteriser_;
  std::unique_ptr<platform::TrackingLibrary> tracking_;
  std::unique_ptr<platform::CameraDevice> camera_;
  platform::GltfModelImporter modelImporter_;
  std::unique_ptr<platform::FreeTypeFontService> fonts_;
  platform::DesktopPermissions permissions_;
  platform::FfmpegMp4RecorderFactory recorders_;
  std::unique_ptr<platform::DesktopShareService> share_;
  std::unique_ptr<platform::FolderGallery> gallery_;
  platform::FfmpegVideoDecoder videoDecoder_;
  platform::FfmpegAudioDecoder audioDecoder_;
  platform::FftwSpectrumTransform spectrumTransform_;
  std::unique_ptr<platform::HostMicrophones> microphones_;
  // The machine's sound device, or a null output when muted or when there is none.
  std::unique_ptr<platform::AudioOutput> audioOutput_;
  platform::Services services_;
};

}  // namespace app
