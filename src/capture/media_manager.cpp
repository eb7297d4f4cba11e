/*
 * Carries out the user's choice about the capture just taken. Start looks up the photo and video
 * components beside this one, and _isPhoto decides at each call which of them is asked to save,
 * delete or name its file. Saving and deleting raise their events before they return, while
 * sharing hands a request to the platform's share service and ends in DoAfterShare, called from
 * that request's completion.
 */
#include "capture/media_manager.h"

#include <memory>

#include "engine/engine.h"
#include "engine/render/texture2d.h"
#include "platform/capture/share_service.h"
#include "platform/log.h"
#include "platform/storage/file_system.h"

namespace {

// A texture's pixels as a picture (rows from the top); empty for anything but a 2D texture.
platform::Image PictureOf(const std::shared_ptr<engine::Texture>& texture) {
  const auto picture = std::dynamic_pointer_cast<engine::Texture2D>(texture);
  if (!picture) return {};
  platform::Image image{picture->width(), picture->height(), {}};
  const std::vector<engine::Color> pixels = picture->GetPixels();
  image.rgba.resize(pixels.size() * 4);
  for (int row = 0; row < image.height; ++row)
    for (int x = 0; x < image.width; ++x) {
      const engine::Color32 c(pixels[static_cast<std::size_t>(row) * image.width + x]);
      // GetPixels gives the bottom row first and the picture needs the top row first, so rows are
      // mirrored: with a height of 3, row 0 lands in row 2 and row 2 in row 0. The factor 4 is the
      // bytes of one RGBA pixel.
      const std::size_t at =
          (static_cast<std::size_t>(image.height - 1 - row) * image.width + x) * 4;
      image.rgba[at] = c.r;
      image.rgba[at + 1] = c.g;
      image.rgba[at + 2] = c.b;
      image.rgba[at + 3] = c.a;
    }
  return image;
}

}  // namespace

void MediaManager::Start() {
  photoWithPreview = GetComponent<CapturePhotoWithPreview>();
  videoManager = GetComponent<VideoManager>();
  if (!photoWithPreview)
    platform::Log::Error("MediaManager on " + name() + " finds no CapturePhotoWithPreview");
  if (!videoManager) platform::Log::Error("MediaManager on " + name() + " finds no VideoManager");
}

void MediaManager::SaveCapture() {
  // A missing component counts as a failed save, because the null test comes first in each branch.
  const bool saved = _isPhoto ? photoWithPreview && photoWithPreview->SavePhoto()
                              : videoManager && videoManager->SaveVideo();
  if (!saved) {
    platform::Log::Error(std::string("The ") + (_isPhoto ? "photo" : "recording") +
                         " was not saved; it stays in the panel");
    DoAfterSaveFailed.Invoke();
    return;
  }
  doAfterPreview.Invoke();
  DoAfterSaved.Invoke();
}

void MediaManager::DeleteCapture() {
  // Without the matching component nothing is deleted, but both events below still fire, so the
  // panel closes.
  if (_isPhoto && photoWithPreview)
    photoWithPreview->DeletePhoto();
  else if (!_isPhoto && videoManager)
    videoManager->DeleteVideo();
  doAfterPreview.Invoke();
  DoAfterDiscarded.Invoke();
}

void MediaManager::ShareCapture() {
  platform::ShareService* share = engine().services().share;
  if (!share) {
    platform::Log::Error("MediaManager: no share service on this platform");
    return;
  }
  // The component that matches _isPhoto is dereferenced untested from here on, which relies on
  // this check.
  if (_isPhoto ? !photoWithPreview : !videoManager) {
    platform::Log::Error("MediaManager: nothing to share from");
    return;
  }
  const std::string path =
      _isPhoto ? photoWithPreview->FileLocation() : videoManager->FileLocation();
  platform::Log::Info("Sharing file at: " + path + " " +
                      (platform::FileExists(path) ? "True" : "False"));
  platform::ShareRequest request;
  // A photo is shared as pixels taken from its preview, a recording as the path of its file.
  if (_isPhoto) {
    const auto& panel = photoWithPreview->previewPanel;
    platform::Image picture = PictureOf(panel ? panel->texture : nullptr);
    if (picture.rgba.empty())
      platform::Log::Error("Sharing the photo: its preview is not a picture that can be shared");
    else
      request.images.push_back(std::move(picture));
  } else {
    request.files.emplace_back(path);
  }
  // The completion may run after this component is destroyed, so it holds a Ref and tests it
  // instead of using a bare this.
  engine::Ref<MediaManager> self(this);
  share->Share(request, [self] {
    if (self) self->DoAfterShare();
  });
}

void MediaManager::DoAfterShare() {
  if (_isPhoto)
    platform::Log::Info("Shared photo: " +
                        (photoWithPreview ? photoWithPreview->FileLocation() : std::string()));
  else
    platform::Log::Info("Shared video: " +
                        (videoManager ? videoManager->FileLocation() : std::string()));
  DoAfterShared.Invoke();
}
