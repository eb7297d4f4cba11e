/*
 * Turns the kit's export path into an existing folder, or logs why there is none and returns the
 * path anyway.
 */
#include "capture/export_folder.h"

#include <filesystem>

#include "capture/screenshot_manager.h"
#include "platform/log.h"

std::string PrepareExportFolder(const ScreenshotManager& kit, bool forVideo) {
  std::string folder = kit.GetExportPath(forVideo);
  // Relies on a non-empty path ending in a separator: "/a/b/" becomes "/a/b", but "/a/b" would
  // become "/a/".
  folder.pop_back();
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    platform::Log::Info("Creating directory " + folder);
    std::filesystem::create_directories(folder, ec);
    if (ec) platform::Log::Error("Failed to create directory : " + folder);
  }
  return folder;
}
