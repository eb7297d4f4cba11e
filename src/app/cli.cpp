/*
 * Turns the command line into one call of a command function and returns its exit status. RunCli
 * declares the commands with the variables their options fill, lets CLI11 parse the arguments,
 * then looks for the command that was parsed and runs it. The options bind to those variables by
 * reference, so the variables must stay alive and in place from the declaration to the dispatch.
 * The options of orvanta run are gathered in RunArguments, whose AddTo must come before the parse
 * and whose Parsed must come after it.
 */
#include "app/cli.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>
#include <optional>
#include <tuple>
#include <utility>

#include "app/bundle_commands.h"
#include "app/camera_calibrate_command.h"
#include "app/camera_commands.h"
#include "app/content_commands.h"
#include "app/exit_status.h"
#include "app/object_target_commands.h"
#include "app/run_command.h"
#include "app/shipped_files.h"
#include "app/store_commands.h"
#include "app/target_commands.h"
#include "app/target_rate_command.h"
#include "app/target_test_command.h"
#include "backends/capture/desktop_permissions.h"
#include "backends/device/user_folders.h"

namespace app {
namespace {

// Shared by the commands that speak https, so that the option reads the same in each. A path that
// is no existing file is refused during the parse. The validator's own description is emptied
// because CLI11 would print it in the help beside the type name FILE.
void AddCaFileOption(CLI::App& command, std::filesystem::path& caFile) {
  command
      .add_option("--ca-file", caFile,
                  "Also trust the certificate authorities in FILE (PEM) for https; "
                  "certificates are always checked")
      ->type_name("FILE")
      ->check(CLI::Validator(CLI::ExistingFile).description(""));
}

// "720x1280" as width and height, both from 1 to 16384.
std::optional<std::pair<int, int>> ParseSize(const std::string& text) {
  // The fourth conversion is there to catch trailing text: "720x1280" fills three values and
  // passes, "720x1280p" fills four and "720x" only two, so both are refused. "720*1280" also fills
  // three, which is why the separator is compared as well.
  int width = 0, height = 0;
  char separator = 0, rest = 0;
  if (std::sscanf(text.c_str(), "%d%c%d%c", &width, &separator, &height, &rest) != 3 ||
      separator != 'x')
    return std::nullopt;
  if (width < 1 || height < 1 || width > 16384 || height > 16384) return std::nullopt;
  return std::make_pair(width, height);
}

// Fills `run` from the options of `orvanta run`; the counts that CLI11 cannot hold as optionals
// are copied in after parsing.
struct RunArguments {
  // Most options write straight into this member during the parse. Those whose absence must stay
  // visible, or whose text needs converting, go to the fields below first and reach it in Parsed.
  RunOptions run;
  long long frames = 0;
  double seconds = 0;
  std::string server;
  std::string language;
  std::string size = "720x1280";
  std::vector<std::string> deniedNames;
  // AddTo sets these pointers, and the command owns the options they point to. Used as a
  // condition, a dereferenced option tells whether it was given on the command line, which its
  // value cannot: --frames 0 and no --frames both leave the number at 0.
  CLI::Option* framesOption = nullptr;
  CLI::Option* secondsOption = nullptr;
  CLI::Option* serverOption = nullptr;
  CLI::Option* languageOption = nullptr;
  CLI::Option* dataOption = nullptr;
  bool quiet = false;
  bool verbose = false;

  void AddTo(CLI::App& command, const std::filesystem::path& shipped) {
    // The defaults have to be in the fields before the options are added, because CLI11 captures
    // the text shown in the help at the moment of adding. A default set further down would work in
    // the run but be missing from --help.
    run.scenesDir = shipped / "scenes";
    run.assetsDir = shipped / "assets";
    run.sampleDir = shipped / "examples" / "sample-content";
    // The desktop's folders: what the application keeps, and what it can fetch again.
    const platform::UserFolders folders = platform::UserFolders::Read();
    run.dataDir = folders.data / "orvanta";
    run.cacheDir = folders.cache / "orvanta";
    serverOption = command.add_option("--server", server,
                                      "Content server root (default: the sample, served here)");
    dataOption = command
                     .add_option("--data", run.dataDir,
                                 "Persistent storage folder (created when missing); the bundle "
                                 "cache goes there too")
                     ->type_name("DIR");
    command.add_option("--scene", run.scene, "Scene to start from (default: the first one)");
    command.add_option("--scenes", run.scenesDir, "Folder of the scene files")->type_name("DIR");
    command.add_option("--assets", run.assetsDir, "Folder of the shipped files")->type_name("DIR");
    command
        .add_option("--sample", run.sampleDir, "Authoring folder served when no --server is given")
        ->type_name("DIR");
    // No stop by frames or seconds unless asked: their zeros are no defaults to show.
    framesOption =
        command.add_option("--frames", frames, "Stop after this many frames")->default_str("");
    secondsOption = command.add_option("--seconds", seconds, "Stop after this much frame time")
                        ->default_str("");
    command.add_option("--until-scene", run.untilScene,
                       "Stop once this scene has loaded; fail if it never does");
    command.add_option("--fps", run.fps, "Frames per second")->check(CLI::Range(1, 1000));
    command.add_flag("--offline", run.offline, "Run as if the device had no connection");
    command.add_flag("--mute", run.mute, "Play no sound on the sound device");
    command.add_option("--app-version", run.applicationVersion, "Application version string");
    languageOption = command.add_option("--language", language,
                                        "System language the device reports (e.g. German)");
    command.add_flag("--debug", run.debug, "Write the content subsystem's diagnostic lines");
    // Quiet and verbose exclude each other, so at most one of the two flags is set when Parsed
    // turns them into a verbosity. With neither, the verbosity that RunOptions starts with stays.
    auto* quietOption = command.add_flag("--quiet", quiet, "Show only error lines on the terminal");
    command
        .add_flag("--verbose", verbose,
                  "Show every log line with the frame and the run's time it was written at")
        ->excludes(quietOption);
    command
        .add_option("--stall-timeout", run.stallTimeoutSeconds,
                    "Seconds without a byte after which a transfer fails")
        ->check(CLI::Range(1.0, 3600.0));
    AddCaFileOption(command, run.caFile);
    command.add_option("--log-json", run.logJson, "Also write the log as JSON lines to FILE")
        ->type_name("FILE");
    command.add_option("--screenshot", run.screenshot, "Write the last frame as PNG to FILE")
        ->type_name("FILE");
    command.add_option("--frames-out", run.framesOut, "Write frames as PNG into DIR (see --every)")
        ->type_name("DIR");
    auto* recordOption =
        command
            .add_option("--record", run.record,
                        "Record the run's view and in-game sound into this MP4 file")
            ->type_name("FILE");
    command.add_option("--every", run.every, "With --frames-out: every Nth frame")
        ->check(CLI::Range(1, 1000000));
    // The size stays text until Parsed splits it. The check runs the same ParseSize during the
    // parse, so a bad size is reported as a usage error before anything starts. For CLI11 an empty
    // string from a check means accepted, and any other text is the message shown.
    command.add_option("--size", size, "Screen size in pixels, portrait or landscape")
        ->type_name("WxH")
        ->check([](const std::string& text) {
          return ParseSize(text) ? std::string() : "expected WxH, such as 720x1280";
        });
    // The pointer is kept, as is the one of --record above, because --unpaced has to name both
    // options as ones it cannot be combined with. They must therefore be added before it.
    auto* windowOption =
        command.add_flag("--window", run.window, "Show the frames in a desktop window");
    command
        .add_option("--script", run.script,
                    "Play a run script (docs/scripted-runs.md); a failed check fails the run")
        ->type_name("FILE");
    command.add_option("--camera", run.camera,
                       "AR camera: webcam[:/dev/videoN], file:VIDEO, images:DIR, synthetic:SPEC or "
                       "none; options after '?' joined by '&': size=WxH and fps=N (asked of a "
                       "webcam), front (a camera facing the user, shown mirrored), e.g. "
                       "webcam:/dev/video0?size=1280x720&fps=30");
    command
        .add_option("--camera-calibration", run.cameraCalibration,
                    "The camera's model and lens distortion (an OpenCV FileStorage file, as "
                    "`orvanta camera calibrate` writes); it replaces --camera-fov")
        ->type_name("FILE");
    command.add_option("--other-camera", run.otherCameras,
                       "Another AR camera source (the --camera forms) the camera switch control "
                       "goes to, in turn after --camera; repeatable");
    command.add_flag("--camera-step", run.cameraStepped,
                     "Recorded and synthetic cameras give one frame per engine frame");
    command
        .add_flag("--unpaced", run.unpaced,
                  "Headless: frames do not wait for the wall clock; time is the frames' own, the "
                  "camera is stepped and tracking inline (not for streamed media or recording)")
        ->excludes(windowOption)
        ->excludes(recordOption);
    command
        .add_option("--camera-fov", run.cameraFov, "Vertical field of view of the camera, degrees")
        ->check(CLI::Range(5.0, 170.0));
    command
        .add_option("--camera-truth", run.cameraTruth,
                    "A synthetic camera writes its pages' true poses here (JSON lines)")
        ->type_name("FILE");
    command.add_option("--tracker", run.tracker,
                       "Tracking library: opencv or scripted:TIMELINE.json");
    command.add_option("--gallery", run.galleryDir, "Folder photos and recordings are saved to")
        ->type_name("DIR");
    command
        .add_option("--microphone", run.microphoneFile,
                    "A sound file (WAV or any the audio decoder reads) a microphone plays")
        ->type_name("FILE")
        ->check(CLI::Validator(CLI::ExistingFile).description(""));
    // Each name is checked while parsing, and Parsed depends on that: it dereferences the result
    // of the same lookup without testing it again. A name added to the list by another way would
    // need its own test.
    command
        .add_option(
            "--deny", deniedNames,
            "A permission the desktop refuses (camera, microphone, location, storage), repeatable")
        ->type_name("PERMISSION")
        ->default_str("")
        ->check([](const std::string& name) {
          return platform::DesktopPermissions::PermissionFromName(name)
                     ? ""
                     : "unknown permission '" + name + "'";
        });
    // Exclusion works in both directions in CLI11, so one call is enough: giving --frames together
    // with --seconds is a usage error, whichever comes first.
    framesOption->excludes(secondsOption);
  }

  // Call this once the parse has succeeded; earlier, the options count as not given and their
  // values would be left out. The reference returned points into this object and is valid as long
  // as the object is.
  const RunOptions& Parsed() {
    if (quiet) run.verbosity = platform::TerminalVerbosity::Quiet;
    if (verbose) run.verbosity = platform::TerminalVerbosity::Verbose;
    if (*framesOption) run.frames = frames;
    if (*secondsOption) run.seconds = seconds;
    if (*serverOption) run.server = server;
    if (*languageOption) run.language = language;
    // With a data folder named by the user, the desktop's cache folder is dropped. The empty path
    // stands for a cache kept with the data, as the help of --data promises.
    if (*dataOption) run.cacheDir.clear();
    // The text has passed the option's check, or is the default, which gives width 720 and height
    // 1280. Should it not parse, the width and height in the options would keep their former
    // values.
    if (const auto parsed = ParseSize(size)) std::tie(run.width, run.height) = *parsed;
    for (const auto& name : deniedNames)
      run.deniedPermissions.insert(*platform::DesktopPermissions::PermissionFromName(name));
    return run;
  }
};

}  // namespace

int RunCli(int argc, char** argv) {
  CLI::App cli{"Orvanta: printed pages brought to life"};
  cli.set_version_flag("--version", std::string("orvanta ") + ORVANTA_VERSION);
  const std::filesystem::path shipped = ShippedFilesFolder();
  // Calling the program without a command is thereby a parse error and ends in the usage status.
  cli.require_subcommand(1);
  // Every option's default is shown in --help; subcommands take this from the app.
  cli.option_defaults()->always_capture_default();

  RunArguments run;
  auto* runCommand = cli.add_subcommand("run", "Run the application from its start-up scene");
  run.AddTo(*runCommand, shipped);

  std::filesystem::path packSource;
  std::filesystem::path packOut;
  auto* pack = cli.add_subcommand("pack", "Build a content server tree from an authoring folder");
  pack->add_option("SRC", packSource, "Authoring folder")->type_name("DIR")->required();
  pack->add_option("OUT", packOut, "Server tree to write")->type_name("DIR")->required();
  // Both pack and check bind their --assets option to this one variable. That works because a
  // single command is parsed per call; the bundle commands share their file variable in the same
  // way.
  std::filesystem::path shippedAssets = shipped / "assets";
  pack->add_option("--assets", shippedAssets, "Folder of the shipped files templates may name")
      ->type_name("DIR");

  std::filesystem::path serveDir;
  int port = 0;
  auto* serve = cli.add_subcommand("serve", "Serve a content server tree over HTTP on 127.0.0.1");
  serve->add_option("DIR", serveDir, "Server tree")->type_name("DIR")->required();
  serve->add_option("--port", port, "Port (0: a free one)")->check(CLI::Range(0, 65535));

  std::string checkUrl;
  auto* check = cli.add_subcommand("check", "Check a content server as the application uses it");
  check->add_option("URL", checkUrl, "Content server root")->type_name("URL")->required();
  bool checkEdge = false;
  check->add_flag("--edge", checkEdge,
                  "Also check how each file is served: type, caching, validators, encoding");
  std::filesystem::path checkCaFile;
  AddCaFileOption(*check, checkCaFile);
  check->add_option("--assets", shippedAssets, "Folder of the shipped files templates may name")
      ->type_name("DIR");

  std::filesystem::path mediaFolder;
  auto* sampleMedia =
      cli.add_subcommand("sample-media", "Make the pictures and videos an authoring folder lists");
  sampleMedia->add_option("DIR", mediaFolder, "Authoring folder with generated.json")
      ->type_name("DIR")
      ->required();

  std::filesystem::path pagesSource, pagesOut;
  auto* printPages =
      cli.add_subcommand("print-pages", "Write a printable 300 dpi PNG of every target");
  printPages->add_option("SRC", pagesSource, "Authoring folder")->type_name("DIR")->required();
  printPages->add_option("OUT", pagesOut, "Folder for the pages")->type_name("DIR")->required();

  std::filesystem::path storeData;
  auto* store = cli.add_subcommand("store", "Inspect the settings store");
  // The store command only groups others and does nothing itself, so naming it alone is a usage
  // error. The dispatch at the end therefore asks the inner command whether it was parsed. The
  // camera, bundle and target groups are built alike.
  store->require_subcommand(1);
  auto* dump =
      store->add_subcommand("dump", "Print every settings key with its record decoded, as JSON");
  dump->add_option("--data", storeData, "Persistent storage folder")->type_name("DIR")->required();

  std::filesystem::path bundleFile, bundleOut;
  auto* cameras = cli.add_subcommand(
      "cameras", "List the video devices (webcams) with their picture sizes and frame rates");

  CameraCalibrateOptions calibrateOptions;
  // The board is kept as text, as the screen size is, and split only once the calibrate command is
  // known to run.
  std::string calibrateBoard = "9x6";
  auto* camera = cli.add_subcommand("camera", "Work with a camera");
  camera->require_subcommand(1);
  auto* calibrate = camera->add_subcommand(
      "calibrate",
      "Find the camera's model and lens distortion from views of a printed chessboard and write "
      "them for --camera-calibration");
  auto* calibratePictures =
      calibrate->add_option("PICTURE", calibrateOptions.pictures, "Views of the board (PNG, JPEG)")
          ->type_name("FILE");
  calibrate
      ->add_option("--camera", calibrateOptions.camera,
                   "Take the views from this camera source (the --camera forms of `orvanta run`)")
      ->type_name("SOURCE")
      ->excludes(calibratePictures);
  calibrate->add_option("--board", calibrateBoard, "Inner corners of the board, across x down")
      ->type_name("WxH")
      ->check([](const std::string& text) {
        // ParseSize alone would accept a side of 1, so the check narrows it further: "9x6" passes,
        // while "1x6" is well formed but refused.
        const auto parsed = ParseSize(text);
        return parsed && parsed->first >= 2 && parsed->second >= 2
                   ? std::string()
                   : "expected the inner corners, such as 9x6";
      });
  calibrate
      ->add_option("--square", calibrateOptions.squareMillimetres,
                   "Side of one square of the board, millimetres")
      ->check(CLI::PositiveNumber);
  calibrate->add_option("--views", calibrateOptions.views, "Views to take from a camera source")
      ->check(CLI::Range(3, 200));
  calibrate->add_option("-o,--output", calibrateOptions.output, "Calibration file to write")
      ->type_name("FILE")
      ->required();

  auto* bundle = cli.add_subcommand("bundle", "Look inside a content bundle");
  bundle->require_subcommand(1);
  auto* bundleList = bundle->add_subcommand("list", "Print the objects of a bundle file");
  bundleList->add_option("FILE", bundleFile, "Bundle file")->type_name("FILE")->required();
  auto* bundleExtract =
      bundle->add_subcommand("extract", "Write every object of a bundle file into a folder");
  bundleExtract->add_option("FILE", bundleFile, "Bundle file")->type_name("FILE")->required();
  bundleExtract->add_option("-o,--output", bundleOut, "Folder to write into")
      ->type_name("DIR")
      ->required();

  TargetCompileOptions compileOptions;
  std::filesystem::path objectModel;
  auto* target = cli.add_subcommand("target", "Prepare image and object targets");
  target->require_subcommand(1);
  auto* compile = target->add_subcommand(
      "compile",
      "Write the target descriptions of pictures or of a textured model (their features, "
      "ready to load)");
  // The pictures are not marked as required, because --object may take their place; the dispatch
  // tests that one of the two was given.
  compile->add_option("PICTURE", compileOptions.pictures, "Pictures (PNG or JPEG)")
      ->type_name("FILE");
  compile
      ->add_option("--object", objectModel,
                   "A textured OBJ model (its MTL and JPEG beside it) in place of pictures")
      ->type_name("FILE");
  compile
      ->add_option("-o,--output", compileOptions.output,
                   "Description file; a folder for several pictures")
      ->type_name("FILE")
      ->required();
  compile->add_option("--name", compileOptions.name,
                      "Target name (one picture; default: its file name)");
  compile->add_option("--scale", compileOptions.scale,
                      "Physical width of the picture in scene units (default 1)");
  compile->add_option("--uid", compileOptions.uid, "Target uid");
  compile->add_option("--meta", compileOptions.meta, "Target meta text");

  std::vector<std::filesystem::path> ratePictures;
  std::filesystem::path rateOverlay;
  auto* rate = target->add_subcommand(
      "rate", "Rate how well pictures will track (0 to 5), with the reasons, from their features");
  rate->add_option("PICTURE", ratePictures, "Pictures (PNG or JPEG)")->required();
  rate->add_option("--overlay", rateOverlay,
                   "Draw the features over the picture into this PNG (several: FILE-NAME.png)");

  TargetTestOptions testOptions;
  auto* test = target->add_subcommand(
      "test", "Run the image tracker on a camera source and print what it reports, frame by frame");
  test->add_option("TARGET", testOptions.targets, "Pictures or target descriptions (.target)")
      ->required();
  test->add_option("--camera", testOptions.camera,
                   "Camera source, as for `orvanta run` (webcam, file:, images:, synthetic:)")
      ->required();
  test->add_option("--truth", testOptions.truth,
                   "The pages' true corners per frame (JSON lines, as --camera-truth writes them)");
  test->add_flag("--threaded", testOptions.threaded,
                 "Tracker on its own threads, frames handed over at 30 a second");
  test->add_option("--frames", testOptions.frames, "Frames to test (default: all)");
  test->add_option("--camera-fov", testOptions.cameraFov,
                   "Vertical field of view of the camera in degrees (default 60)");
  test->add_option("--scale", testOptions.scale,
                   "Physical width of the pictures in scene units (default 0.2)");

  // A first word that names no command would only be reported as a missing command.
  if (argc > 1 && argv[1][0] != '-') {
    std::string names;
    bool known = false;
    // The filter that accepts everything is needed: without one, get_subcommands returns only the
    // commands already parsed, and here, before the parse, that list is empty. Names must match
    // exactly, and an empty first word counts as unknown too. A first word that starts with a dash
    // does not come here, so --help and --version reach the parser.
    for (const CLI::App* command : cli.get_subcommands([](CLI::App*) { return true; })) {
      known = known || command->get_name() == argv[1];
      names += (names.empty() ? "" : ", ") + command->get_name();
    }
    if (!known) {
      std::cerr << "orvanta: unknown command '" << argv[1] << "' (the commands: " << names
                << ")\nRun with --help for more information.\n";
      return exit_status::kUsage;
    }
  }
  try {
    // Fills the bound variables and runs the checks. CLI11 reports --help and --version by
    // throwing as well, with an exit code of 0, so the dispatch below is reached only when a
    // command was really parsed.
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Help asked for prints and succeeds; every other mistake is a usage error.
    return cli.exit(e) == 0 ? exit_status::kOk : exit_status::kUsage;
  }
  // The order of these tests does not matter, since one command is required at each level and only
  // that one answers true. The run options are completed here, after the parse, by Parsed.
  if (runCommand->parsed()) return RunApplication(run.Parsed());
  if (pack->parsed()) return PackCommand(packSource, packOut, shippedAssets);
  if (serve->parsed()) return ServeCommand(serveDir, port);
  if (check->parsed()) return CheckCommand(checkUrl, shippedAssets, checkEdge, checkCaFile);
  if (sampleMedia->parsed()) return SampleMediaCommand(mediaFolder);
  if (printPages->parsed()) return PrintPagesCommand(pagesSource, pagesOut);
  if (dump->parsed()) return StoreDumpCommand(storeData);
  if (cameras->parsed()) return CamerasCommand();
  if (calibrate->parsed()) {
    // The parser already refuses pictures together with a camera, but it has no rule that one of
    // them must be there, so the case of neither is caught here.
    if (calibrateOptions.pictures.empty() && calibrateOptions.camera.empty()) {
      std::cerr << "orvanta camera calibrate: name the views (PICTURE...) or --camera "
                   "SOURCE\nRun with --help for more information.\n";
      return exit_status::kUsage;
    }
    // The dereference relies on the check of --board, or on the default, which parses. The number
    // across comes first: "9x6" gives 9 columns and 6 rows.
    std::tie(calibrateOptions.boardColumns, calibrateOptions.boardRows) =
        *ParseSize(calibrateBoard);
    return CameraCalibrateCommand(calibrateOptions);
  }
  if (bundleList->parsed()) return BundleListCommand(bundleFile);
  if (bundleExtract->parsed()) return BundleExtractCommand(bundleFile, bundleOut);
  if (compile->parsed()) {
    // The two tests are equal when both inputs are missing and also when both are given, so one
    // comparison refuses both mistakes. Exactly one kind of input gets past it.
    if (objectModel.empty() == compileOptions.pictures.empty()) {
      std::cerr << "orvanta target compile: give pictures or one --object model\n";
      return exit_status::kUsage;
    }
    // Objects have a command and an options type of their own, so the values both forms share are
    // carried over field by field. A new shared option has to be added here too, or it would have
    // no effect with --object.
    if (!objectModel.empty())
      return ObjectCompileCommand({.model = objectModel,
                                   .output = compileOptions.output,
                                   .name = compileOptions.name,
                                   .scale = compileOptions.scale,
                                   .uid = compileOptions.uid,
                                   .meta = compileOptions.meta});
    return TargetCompileCommand(compileOptions);
  }
  if (test->parsed()) return TargetTestCommand(testOptions);
  if (rate->parsed()) return TargetRateCommand(ratePictures, rateOverlay);
  // Each command declared above that does work has its branch, so this line is reached only if one
  // is added without a branch; it would then do nothing and report success.
  return exit_status::kOk;
}

}  // namespace app
