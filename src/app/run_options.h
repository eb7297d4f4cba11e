#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/terminal_log_sink.h"

namespace app {

// What `orvanta run` was asked to do.
struct RunOptions {
  std::filesystem::path scenesDir;
  std::filesystem::path assetsDir;
  std::filesystem::path dataDir;
  // The bundle cache's folder; empty: the data folder.
  std::filesystem::path cacheDir;
  // The authoring folder served on loopback when no server is given.
  std::filesystem::path sampleDir;
  // The content server root; none: the packed sample, served by the run itself.
  std::optional<std::string> server;
  std::string scene;  // empty: the first scene of the catalogue
  std::optional<long long> frames;
  std::optional<double> seconds;
  std::string untilScene;
  int fps = 60;
  bool offline = false;
  std::string applicationVersion = "1.0";
  // A system language by its name ("German"); none: the locale's.
  std::optional<std::string> language;
  // Switches the content subsystem's diagnostic lines on, whatever the settings object says.
  bool debug = false;
  // How much of the log the terminal shows (--quiet, --verbose).
  platform::TerminalVerbosity verbosity = platform::TerminalVerbosity::Normal;
  // A transfer that receives nothing for this long fails.
  double stallTimeoutSeconds = 15;
  // Certificates of a private authority trusted for https besides the system's; empty: none.
  std::filesystem::path caFile;
  // No sound device: the sound is mixed and its time goes on, but nothing is heard.
  bool mute = false;
  std::filesystem::path logJson;
  // Frames: the last one written as PNG; every `every`th one written into `framesOut`.
  std::filesystem::path screenshot;
  std::filesystem::path framesOut;
  int every = 1;
  // The run's view and in-game sound recorded into this MP4 file (none: not recorded).
  std::filesystem::path record;
  // The screen in pixels (portrait or landscape by its aspect), drawn offscreen or in a window.
  int width = 720;
  int height = 1280;
  bool window = false;
  // A run script to play; the run ends with it.
  std::filesystem::path script;
  // The AR camera source (see `orvanta run --help`) and tracking library.
  std::string camera = "none";
  // The sources a camera-switch control goes through after `camera`, in turn.
  std::vector<std::string> otherCameras;
  bool cameraStepped = false;
  // Frames follow one another without waiting for the wall clock: time is only the frames'
  // (virtual), the camera is stepped and the tracker works inline, so a run is as fast as its
  // frames and the same every time. For runs in which nothing must keep real time (no streamed
  // media playing, no recording).
  bool unpaced = false;
  double cameraFov = 60;
  // The camera's calibration file (empty: a pinhole of cameraFov).
  std::filesystem::path cameraCalibration;
  std::filesystem::path cameraTruth;
  std::string tracker = "opencv";
  // Permissions the desktop answers as denied (system strings); all others are granted.
  std::set<std::string> deniedPermissions;
  // Where photos and recordings are saved; empty: the user's pictures folder + "/Orvanta".
  std::filesystem::path galleryDir;
  // A sound file heard as the first microphone; empty: none.
  std::filesystem::path microphoneFile;
};

}  // namespace app
