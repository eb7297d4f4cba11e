/*
 * Turns one read-back of the screen into textures and, for Capture, image files. Both Capture and
 * UpdateAll go through TakeCapture, which only requests the frame; Finish receives it, fills each
 * active resolution and raises the event shared by all kits. Code that needs the pixels or file
 * names must therefore wait for onCaptureEnd. Written files are not announced to the gallery on
 * the way; that takes a separate AddToGallery call.
 */
#include "capture/screenshot_manager.h"

#include "capture/name_parser.h"
#include "engine/engine.h"
#include "engine/render/render_system.h"
#include "platform/capture/share_service.h"
#include "platform/codec/image_codec.h"
#include "platform/log.h"
#include "platform/storage/file_system.h"

engine::Event<>& ScreenshotManager::onCaptureEnd() {
  // A function-local static is created on first use, so listeners may subscribe before any kit
  // exists.
  static engine::Event<> event;
  return event;
}

void ScreenshotManager::Capture() { TakeCapture(true); }
void ScreenshotManager::UpdateAll() { TakeCapture(false); }

std::string ScreenshotManager::GetExportPath(bool forVideo) const {
  std::string folder = exportFolder;
  if (folder.empty()) {
    const platform::Gallery* gallery = engine().services().gallery;
    folder = gallery ? (forVideo ? gallery->VideosFolder() : gallery->Folder()).string()
                     : (engine().services().persistentDataPath / "Captures").string();
  }
  // The empty test comes first because back() on an empty string is undefined.
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

// The pointer leads into the resolutions vector, so it must not be kept across adding or removing
// an element.
ScreenshotResolution* ScreenshotManager::FirstActiveResolution() {
  for (auto& resolution : resolutions)
    if (resolution.active) return &resolution;
  return nullptr;
}

bool ScreenshotManager::AddToGallery(const std::string& path) const {
  platform::Gallery* gallery = engine().services().gallery;
  if (!gallery) {
    platform::Log::Error("No gallery to announce " + path + " to");
    return false;
  }
  return gallery->Announce(path);
}

void ScreenshotManager::TakeCapture(bool writeFiles) {
  auto& renderer = engine().system<engine::RenderSystem>();
  // Returning here raises no onCaptureEnd, so a listener waiting for it hears nothing from this
  // call.
  if (!renderer.drawing()) {
    platform::Log::Error("ScreenshotManager: nothing is drawn, so there is nothing to capture");
    return;
  }
  engine::Ref<ScreenshotManager> self(this);
  renderer.CaptureScreen(captureInterface ? engine::CaptureSource::Screen
                                          : engine::CaptureSource::ScreenWithoutInterface,
                         [self, writeFiles](const engine::CapturedFrame& frame) {
                           if (self) self->Finish(frame, writeFiles);
                         });
}

std::filesystem::path ScreenshotManager::FreeFileName() const {
  const std::string extension = format == ScreenshotFormat::PNG ? ".png" : ".jpg";
  const std::filesystem::path stem = GetExportPath() + NameParser::ParseSymbols(fileNamePattern);
  std::filesystem::path candidate = stem.string() + extension;
  // If shot.png exists, the next tries are shot_2.png and then shot_3.png. This also keeps apart
  // the files of several active resolutions in one capture, which expand the same pattern.
  for (int n = 2; platform::FileExists(candidate); ++n)
    candidate = stem.string() + "_" + std::to_string(n) + extension;
  return candidate;
}

void ScreenshotManager::Finish(const engine::CapturedFrame& frame, bool writeFiles) {
  for (auto& resolution : resolutions) {
    if (!resolution.active) continue;
    if (!resolution.texture)
      resolution.texture = std::make_shared<engine::Texture2D>(frame.width, frame.height);
    // The screen may have changed size since the last capture. Resizing the same Texture2D object
    // keeps pointers to it held elsewhere current.
    if (resolution.texture->width() != frame.width || resolution.texture->height() != frame.height)
      resolution.texture->Reinitialize(frame.width, frame.height, engine::TextureFormat::RGBA32);
    resolution.texture->SetPixels32(frame.pixels);
    resolution.texture->Apply();
    // Cleared before any step that can fail, so that an earlier capture's path is not taken for
    // this one's.
    resolution.fileName.clear();
    if (!writeFiles) continue;
    const platform::ImageCodec* codec = engine().services().imageCodec;
    if (!codec) {
      platform::Log::Error("ScreenshotManager: no image codec to write the capture with");
      continue;
    }
    const platform::Image image = engine::ToImage(frame);
    auto encoded = format == ScreenshotFormat::PNG ? codec->EncodePng(image)
                                                   : codec->EncodeJpeg(image, jpgQuality);
    if (!encoded) {
      platform::Log::Error("Cannot encode the capture: " + encoded.Error());
      continue;
    }
    const auto file = FreeFileName();
    if (!platform::CreateFolder(file.parent_path()) ||
        !platform::WriteFileBytes(file, encoded.Value()))
      continue;
    resolution.fileName = file.string();
    platform::Log::Info("Capture written to " + resolution.fileName);
  }
  // Raised even when encoding or writing failed; an empty fileName tells listeners that no file
  // was written.
  onCaptureEnd().Raise();
}
