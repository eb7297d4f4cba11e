/*
 * Holds the content settings as class-wide state and gates diagnostic output on them.
 * InitializeOnLoad fills the state from the settings file, ApplyOverrides then replaces single
 * values, and LogDebug and ReportProgress read the debug flag at each call. Loading assigns both
 * values again, so overrides must come after it.
 */
#include "content_store/records/scene_utilities.h"

#include <fmt/format.h>

#include "platform/json/json_mapper.h"
#include "platform/storage/file_system.h"

namespace Orvanta::SceneManagement {

using platform::Log;

std::optional<SceneUtilities> SceneUtilities::instance;
bool SceneUtilities::debugEnabled = false;
std::string SceneUtilities::serverPath;

bool SceneUtilities::InitializeOnLoad(const std::filesystem::path& assetsFolder) {
  const std::filesystem::path file = assetsFolder / kSettingsFileName;
  const platform::Result<std::string> text = platform::ReadTextFile(file);
  if (!text) {
    Log::Error("SceneUtilities settings could not be read from " + file.string() + ": " +
               text.Error());
    return false;
  }
  platform::JsonResult<SceneUtilities> settings = platform::FromJson<SceneUtilities>(text.Value());
  // A result can lack a record without being an error, and then the file counts as empty.
  if (!settings.HasRecord()) {
    const std::string reason = settings.IsError() ? settings.Error() : "the file is empty";
    Log::Error("SceneUtilities settings in " + file.string() + " are not usable: " + reason);
    return false;
  }
  instance = std::move(settings).Value();
  debugEnabled = instance->enableDebug;
  serverPath = instance->setServerURL;
  // Logged after the flag is assigned, so the line appears only when the loaded settings enable
  // it.
  LogDebug("static variables assigned for SceneUtilities");
  return true;
}

void SceneUtilities::ApplyOverrides(const std::optional<std::string>& server,
                                    std::optional<bool> debug) {
  // An absent value changes nothing, while a given empty string does clear the server root.
  if (server) {
    serverPath = *server;
    Log::Info("SceneUtilities serverPath set to " + serverPath);
  }
  if (debug) {
    debugEnabled = *debug;
    Log::Info(std::string("SceneUtilities debugEnabled set to ") +
              (debugEnabled ? "true" : "false"));
  }
}

void SceneUtilities::Reset() {
  instance.reset();
  debugEnabled = false;
  serverPath.clear();
}

void SceneUtilities::LogDebug(std::string_view message, platform::LogLevel level) {
  if (debugEnabled) Log::Write(level, message);
}

void SceneUtilities::ReportProgress(std::string_view localizedtextKey, float progress,
                                    const ProgressUpdate& updater) {
  // The updater gets the raw fraction, the log a percentage: 0.375 reads "37.5%".
  if (debugEnabled) Log::Info(fmt::format("{}: {:.1f}%", localizedtextKey, progress * 100.0f));
  if (updater) updater(progress);
}

}  // namespace Orvanta::SceneManagement
