#pragma once

#include <string>

class ScreenshotManager;

// The kit's export folder without its trailing separator, created when missing: "Creating
// directory " is logged first, and a failure is logged ("Failed to create directory : ") and
// passed over.
std::string PrepareExportFolder(const ScreenshotManager& kit, bool forVideo = false);
