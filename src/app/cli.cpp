#include "app/cli.h"

#include <CLI/CLI.hpp>

#include "app/run_command.h"

#ifndef ORVANTA_INSTALL_DIR
#define ORVANTA_INSTALL_DIR "."
#endif

namespace app {

int RunCli(int argc, char** argv) {
  CLI::App cli{"Orvanta: printed pages brought to life"};
  cli.require_subcommand(1);

  RunOptions run;
  run.scenesDir = std::filesystem::path(ORVANTA_INSTALL_DIR) / "scenes";
  run.assetsDir = std::filesystem::path(ORVANTA_INSTALL_DIR) / "assets";
  run.dataDir = std::filesystem::path(ORVANTA_INSTALL_DIR) / "build" / "data";
  long long frames = 0;
  double seconds = 0;
  auto* runCommand = cli.add_subcommand("run", "Run the application from its start-up scene");
  runCommand->add_option("--scene", run.scene, "Scene to start from (default: the first one)");
  runCommand->add_option("--scenes", run.scenesDir, "Folder of the scene files");
  runCommand->add_option("--assets", run.assetsDir, "Folder of the shipped files");
  runCommand->add_option("--data", run.dataDir, "Persistent storage folder (created when missing)");
  auto* framesOption = runCommand->add_option("--frames", frames, "Stop after this many frames");
  auto* secondsOption = runCommand->add_option("--seconds", seconds, "Stop after this much time");
  runCommand->add_option("--until-scene", run.untilScene, "Stop once this scene has loaded");
  runCommand->add_option("--fps", run.fps, "Frames per second")->check(CLI::Range(1, 1000));
  runCommand->add_flag("--offline", run.offline, "Run as if the device had no connection");
  runCommand->add_option("--app-version", run.applicationVersion, "Application version string");
  runCommand->add_option("--log-json", run.logJson, "Also write the log as JSON lines to FILE");
  framesOption->excludes(secondsOption);

  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return cli.exit(e);
  }
  if (*framesOption) run.frames = frames;
  if (*secondsOption) run.seconds = seconds;
  if (runCommand->parsed()) return RunApplication(run);
  return 0;
}

}  // namespace app
