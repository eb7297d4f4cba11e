/*
 * Asks the ScreenshotManager on the same object for a capture and finishes the work when the
 * capture-end event fires. CaptureWithPreview() subscribes one of two listeners, which
 * unsubscribes itself, shows the texture and, in the saving case, updates photoPath. SavePhoto()
 * and DeletePhoto() act on that path, so they belong after the end event, not right after the
 * request.
 */
#include "capture/capture_photo_with_preview.h"

#include "platform/log.h"
#include "platform/storage/file_system.h"

void CapturePhotoWithPreview::Start() {
  screenshotManager = GetComponent<ScreenshotManager>();
  if (previewPanel) previewPanel->color = engine::Color::white();
}

// The event is static and can outlive this component, so a capture still pending at destruction
// must not call back into it.
void CapturePhotoWithPreview::OnDestroy() {
  ScreenshotManager::onCaptureEnd().Remove(this, &CapturePhotoWithPreview::OnCaptureEndDelegate);
  ScreenshotManager::onCaptureEnd().Remove(this,
                                           &CapturePhotoWithPreview::OnCaptureEndDelegatePreview);
}

void CapturePhotoWithPreview::CaptureWithPreview(bool save) {
  if (!screenshotManager) {
    platform::Log::Error("CapturePhotoWithPreview: no ScreenshotManager on its object");
    return;
  }
  if (save) {
    // Subscribed before the capture starts, so that an end reported during the call itself is not
    // missed.
    ScreenshotManager::onCaptureEnd().Add(this, &CapturePhotoWithPreview::OnCaptureEndDelegate);
    screenshotManager->Capture();
  } else {
    ScreenshotManager::onCaptureEnd().Add(this,
                                          &CapturePhotoWithPreview::OnCaptureEndDelegatePreview);
    screenshotManager->UpdateAll();
  }
}

void CapturePhotoWithPreview::ShowCapture() {
  ScreenshotResolution* resolution =
      screenshotManager ? screenshotManager->FirstActiveResolution() : nullptr;
  // Without an active resolution the panel keeps the texture it had.
  if (previewPanel && resolution) previewPanel->texture = resolution->texture;
}

void CapturePhotoWithPreview::OnCaptureEndDelegate() {
  ScreenshotManager::onCaptureEnd().Remove(this, &CapturePhotoWithPreview::OnCaptureEndDelegate);
  ShowCapture();
  // Listeners of the event still see the previous photo's path.
  OnCaptureEnd.Invoke();
  ScreenshotResolution* resolution =
      screenshotManager ? screenshotManager->FirstActiveResolution() : nullptr;
  // The path is left empty when no resolution is active, which SavePhoto() then reports as a photo
  // that was not written.
  photoPath = resolution ? resolution->fileName : std::string();
  photoSaved = false;
}

void CapturePhotoWithPreview::OnCaptureEndDelegatePreview() {
  ScreenshotManager::onCaptureEnd().Remove(this,
                                           &CapturePhotoWithPreview::OnCaptureEndDelegatePreview);
  ShowCapture();
}

void CapturePhotoWithPreview::DeletePhoto() {
  if (!platform::FileExists(photoPath)) return;
  // photoPath stays set after the deletion, so a later SavePhoto() fails on the missing file and a
  // second DeletePhoto() returns early.
  platform::DeleteFile(photoPath);
  platform::Log::Info("Deleted photo: " + photoPath);
}

bool CapturePhotoWithPreview::SavePhoto() {
  if (photoPath.empty() || !platform::FileExists(photoPath)) {
    platform::Log::Error("The photo could not be saved: " +
                         (photoPath.empty() ? std::string("it was not written")
                                            : "its file " + photoPath + " is gone"));
    return false;
  }
  if (!screenshotManager || !screenshotManager->AddToGallery(photoPath))
    platform::Log::Error("Failed to update Android Gallery");
  photoSaved = true;
  platform::Log::Info("Saved photo: " + photoPath);
  return true;
}
