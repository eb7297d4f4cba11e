#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/events/event.h"
#include "engine/render/frame_capture.h"
#include "engine/render/texture2d.h"

enum class ScreenshotFormat { PNG, JPG };

// One capture target of the kit (captures are taken at the screen's size).
struct ScreenshotResolution {
  bool active = true;
  // What the last capture at this resolution produced: its pixels, and the full path of the
  // file written (empty after a capture that wrote none).
  std::shared_ptr<engine::Texture2D> texture;
  std::string fileName;
};

// The screenshot kit of a scene: captures the screen (with or without the interface) into the
// textures of its active resolutions, writes them as PNG or JPEG files into the export folder
// under the expanded file-name pattern, announces files to the gallery, and tells every listener
// of the kit-wide notification when a capture has ended.
class ScreenshotManager : public engine::Component {
 public:
  // Ends with a separator. Empty: the gallery's folder (its videos' folder for recordings).
  std::string exportFolder;
  std::string fileNamePattern = "Orvanta_{year}{month}{day}_{hour}{minute}{second}";
  ScreenshotFormat format = ScreenshotFormat::PNG;
  int jpgQuality = 90;
  bool captureInterface = false;
  std::vector<ScreenshotResolution> resolutions{ScreenshotResolution{}};

  // Raised after every capture of any kit, once its textures (and files) are there.
  static engine::Event<>& onCaptureEnd();

  // Captures at the end of this frame and writes the files; the notification follows once done.
  void Capture();
  // Captures into the textures only: no file, no sound.
  void UpdateAll();

  // The export folder, ending with a separator (the gallery's folder when none is configured:
  // its photos' or its videos' folder).
  std::string GetExportPath(bool forVideo = false) const;
  // The first active resolution, or null.
  ScreenshotResolution* FirstActiveResolution();
  // Tells the gallery about a file; false (logged) when there is no gallery or it refuses.
  bool AddToGallery(const std::string& path) const;

 private:
  void TakeCapture(bool writeFiles);
  void Finish(const engine::CapturedFrame& frame, bool writeFiles);
  std::filesystem::path FreeFileName() const;
};
