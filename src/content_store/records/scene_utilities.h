#pragma once

#include <concepts>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "content_store/records/progress_update.h"
#include "engine/routines/routine.h"
#include "platform/json/json_field.h"
#include "platform/log.h"

namespace Orvanta::SceneManagement {

// A running engine operation whose progress can be reported: a web request, a scene or bundle load.
template <class T>
concept ProgressOperation = requires(const T& operation) {
  { operation.isDone() } -> std::convertible_to<bool>;
  { operation.progress() } -> std::convertible_to<float>;
};

// The content settings: which content server to use and whether the content subsystem writes
// its diagnostic lines. The settings object is the file "SceneUtilities.json" among the
// installed assets; InitializeOnLoad copies it into the class-wide state that everyone reads,
// before any component starts. The class also holds the address builders, the version reading
// and the progress reporter that every download uses.
class SceneUtilities {
 public:
  static constexpr std::string_view kSettingsFileName = "SceneUtilities.json";

  // The settings object as configured in the assets.
  bool enableDebug = false;
  std::string setServerURL;

  static constexpr auto kJsonFields =
      std::make_tuple(platform::JsonField("enableDebug", &SceneUtilities::enableDebug),
                      platform::JsonField("setServerURL", &SceneUtilities::setServerURL));

  // ---- Class-wide state (main thread only) ------------------------------------------------------

  // The settings object in use; empty until InitializeOnLoad found one.
  static std::optional<SceneUtilities> instance;
  // Gates the diagnostic lines of the content, tracking, streaming and language code.
  static bool debugEnabled;
  // The content server root.
  static std::string serverPath;

  // Reads the settings object from `assetsFolder` and fills the class-wide state; logs
  // "static variables assigned for SceneUtilities". A missing or unreadable file is logged as an
  // error and leaves the state as it was (false when so).
  static bool InitializeOnLoad(const std::filesystem::path& assetsFolder);
  // Values given at launch win over the settings object's.
  static void ApplyOverrides(const std::optional<std::string>& server, std::optional<bool> debug);
  // Back to the state before InitializeOnLoad (for tests).
  static void Reset();

  // Writes the line only while debugEnabled is set.
  static void LogDebug(std::string_view message,
                       platform::LogLevel level = platform::LogLevel::Info);

  // ---- Addresses -------------------------------------------------------------------------------

  // The address of a file directly under a server root. A root that does not start with "http"
  // gets "http://" (or "file:///" when isLocal); exactly one "/" joins root and path. The path
  // is percent-encoded (EncodeAddressPath); the root is taken as it is.
  static std::string BuildDownloadUri(std::string_view downloadServer, std::string_view pathToFile,
                                      bool isLocal = false);
  // The address of a file in the server's bundle folder for this platform:
  // root + "/Android/AssetBundles/" + path. A root that already names that folder ("…/Android",
  // "…/AssetBundles") is not given it twice. The path is percent-encoded as above.
  static std::string BuildAssetBundlesUri(std::string_view downloadServer,
                                          std::string_view pathToFile, bool isLocal = false);

  // ---- Versions --------------------------------------------------------------------------------

  // The version as a decimal number: everything after the first "." becomes the fraction
  // ("1.2.3" reads 1.23, "1.10" reads 1.1), whatever the device's language; 0 when unreadable.
  static float VersionStringToFloat(std::string_view versionString);

  // ---- Progress --------------------------------------------------------------------------------

  // Reports the operation's progress once per frame while it runs, whenever it changed: to the
  // updater and, with the debug flag, as the line key + ": 42.0%". The value of the frame in
  // which the operation completes is not reported.
  template <ProgressOperation Operation>
  static engine::Routine Progress(std::string localizedtextKey,
                                  std::shared_ptr<Operation> operation,
                                  ProgressUpdate updater = {}) {
    float lastReported = 0.0f;
    while (true) {
      const float progress = operation->progress();
      if (progress != lastReported) {
        lastReported = progress;
        ReportProgress(localizedtextKey, progress, updater);
      }
      co_await engine::EndOfFrame();
      if (operation->isDone()) co_return;
    }
  }

 private:
  static void ReportProgress(std::string_view localizedtextKey, float progress,
                             const ProgressUpdate& updater);
};

}  // namespace Orvanta::SceneManagement
