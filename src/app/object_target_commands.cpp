/*
 * Compiles an OBJ model into an object target description, from the command's options to its exit
 * status. The steps run in a line, and the first that fails prints one message to standard error
 * and returns the failure status. The output is not touched until the description is made, so a
 * bad model leaves an earlier output file as it was.
 */
#include "app/object_target_commands.h"

#include <iostream>

#include "app/exit_status.h"
#include "backends/tracking/opencv_tracking_library.h"
#include "platform/storage/file_system.h"

namespace app {
namespace {

int Fail(const std::string& message) {
  std::cerr << "orvanta target compile: " << message << "\n";
  return exit_status::kFailed;
}

}  // namespace

int ObjectCompileCommand(const ObjectCompileOptions& options) {
  // Negated so that NaN is refused along with zero and negative scales.
  if (!(options.scale > 0)) return Fail("--scale must be positive");
  auto obj = platform::ReadFileBytes(options.model);
  if (!obj) return Fail("cannot read " + options.model.string() + ": " + obj.Error());
  const std::filesystem::path folder = options.model.parent_path();
  // Relative names are looked up in the model's folder, not the working directory.
  auto model = platform::TexturedModel::FromObj(obj.Value(), [&](std::string_view name) {
    return platform::ReadFileBytes(folder / std::filesystem::path(name));
  });
  if (!model) return Fail(options.model.string() + ": " + model.Error());
  const platform::OpenCvTrackingLibrary library;
  const std::string name = options.name.empty() ? options.model.stem().string() : options.name;
  auto description = library.DescribeObject(
      model.Value(),
      {.name = name, .scale = options.scale, .uid = options.uid, .meta = options.meta});
  if (!description) return Fail(options.model.string() + ": " + description.Error());
  if (!platform::WriteFileBytes(options.output, description.Value().Write()))
    return Fail("cannot write " + options.output.string());
  const platform::ObjectFeatures& f = description.Value().features;
  std::cout << options.output.string() << ": " << name << ", " << f.KeypointCount()
            << " features and " << f.trackingPoints.size() << " tracking points\n";
  return exit_status::kOk;
}

}  // namespace app
