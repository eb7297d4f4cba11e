/*
 * Compiles pictures into target description files. The options and the names are checked before
 * anything is written; then each picture is read, decoded, described and written before the next
 * one starts. A failure stops the command at that picture, and descriptions already written stay
 * in place.
 */
#include "app/target_commands.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>

#include "app/exit_status.h"
#include "backends/tracking/opencv_tracking_library.h"

namespace app {
namespace {

// Returns the exit status, so that a caller can report and leave in one statement.
int Fail(const std::string& message) {
  std::cerr << "orvanta target compile: " << message << "\n";
  return exit_status::kFailed;
}

// Each picture's description in a folder is named after the picture's file name without its
// extension; two pictures of one name would overwrite each other (and be the same target).
std::optional<std::string> SharedName(const std::vector<std::filesystem::path>& pictures,
                                      const std::filesystem::path& folder) {
  std::map<std::string, std::filesystem::path> byName;
  for (const auto& picture : pictures) {
    // emplace leaves an existing entry alone, so for a/cat.png and b/cat.jpg, which share the stem
    // "cat", `first` still points to a/cat.png and both can be named in the message.
    const auto [first, added] = byName.emplace(picture.stem().string(), picture);
    if (!added)
      return first->second.string() + " and " + picture.string() + " would both be described in " +
             (folder / (first->first + ".target")).string() + " as the target \"" + first->first +
             "\"; rename one of them";
  }
  return std::nullopt;
}

}  // namespace

int TargetCompileCommand(const TargetCompileOptions& options) {
  if (options.pictures.size() > 1 && !options.name.empty())
    return Fail("--name names one picture; give one picture with it");
  // Written as a negation so that NaN, which fails every comparison, is refused too.
  if (!(options.scale > 0)) return Fail("--scale must be positive");
  const bool intoFolder = options.pictures.size() > 1;
  // Only several pictures make `output` a folder. For a single picture it is the file itself, and
  // its parent folder is not created.
  if (intoFolder) {
    if (const auto shared = SharedName(options.pictures, options.output)) return Fail(*shared);
    std::error_code ec;
    std::filesystem::create_directories(options.output, ec);
    if (ec)
      return Fail("cannot create the folder " + options.output.string() + ": " + ec.message());
  }
  platform::OpenCvTrackingLibrary library;
  for (const auto& picture : options.pictures) {
    std::ifstream in(picture, std::ios::binary);
    if (!in) return Fail("cannot read " + picture.string());
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    auto image = library.DecodeImage(*platform::TrackingBuffer::CopyOf(bytes));
    if (!image) return Fail(picture.string() + ": " + image.Error());
    const platform::ImageTargetParameters parameters{
        .image = image.Value(),
        .name = options.name.empty() ? picture.stem().string() : options.name,
        .scale = options.scale,
        .uid = options.uid,
        .meta = options.meta};
    const platform::TargetDescription description = library.Describe(parameters);
    // Checked before the output is opened, so a picture without features does not truncate a
    // description that is already there.
    if (description.features.KeypointCount() == 0)
      return Fail(picture.string() + " has no features to recognise it by");
    const auto file =
        intoFolder ? options.output / (picture.stem().string() + ".target") : options.output;
    // Replaces an earlier file. If the open fails, the stream stays in its failed state, the write
    // does nothing and the check after it reports the file.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    const std::vector<std::uint8_t> written = description.Write();
    out.write(reinterpret_cast<const char*>(written.data()),
              static_cast<std::streamsize>(written.size()));
    if (!out) return Fail("cannot write " + file.string());
    std::cout << file.string() << ": " << parameters.name << ", "
              << description.features.KeypointCount() << " features in "
              << description.features.levels.size() << " scales\n";
  }
  return exit_status::kOk;
}

}  // namespace app
