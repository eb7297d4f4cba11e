/*
 * Turns a configured path, or a target handed over from the cloud, into a registered image target
 * and mirrors the tracker's pose onto this object's transform. Start launches a coroutine that
 * resolves the address, downloads the bytes, builds the target through the tracking library and
 * passes it to the image tracker. From then on the tracker's calls move the transform and raise
 * the found and lost events. The target handle is the shared state: the registration, the events
 * and the unload on destruction all work with it.
 */
#include "tracking/image_targets/image_target_controller.h"

#include <fmt/format.h>

#include "content_store/records/scene_utilities.h"
#include "engine/engine.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture2d.h"
#include "platform/codec/image_codec.h"
#include "platform/log.h"
#include "platform/storage/file_system.h"
#include "platform/storage/path_combine.h"
#include "platform/tracking/tracking_library.h"
#include "platform/web/web_service.h"
#include "tracking/ar_engine/ar_engine.h"
#include "tracking/ar_engine/pose_to_transform.h"
#include "tracking/image_targets/de_compress_texture2d.h"
#include "tracking/image_targets/find_children_tag.h"
#include "tracking/image_targets/image_tracker_behaviour.h"

namespace {

constexpr const char* kPreviewTag = "TargetPreview";
constexpr int kSavedPictureQuality = 20;

// Platforms whose file header gives a full address (an archive inside the package) keep it; a
// bare path becomes a file address, which is what the web service reads files through.
std::string FileAddress(std::string path) {
  return path.find("://") == std::string::npos ? "file://" + path : path;
}

// Copies a texture into a top-down RGBA picture for the JPEG encoder. Walking the rows from the
// last to the first puts the texture's top row at the start of the output.
std::shared_ptr<const platform::Image> ImageOf(const engine::Texture2D& texture) {
  auto image = std::make_shared<platform::Image>();
  image->width = texture.width();
  image->height = texture.height();
  // Textures keep their rows from the bottom; pictures from the top.
  const auto& pixels = texture.GetPixels32();
  for (int row = texture.height() - 1; row >= 0; --row)
    for (int x = 0; x < texture.width(); ++x) {
      const auto& p = pixels[static_cast<std::size_t>(row) * texture.width() + x];
      image->rgba.insert(image->rgba.end(), {p.r, p.g, p.b, p.a});
    }
  return image;
}

}  // namespace

ImageTargetController::~ImageTargetController() = default;

void ImageTargetController::Start() {
  if (!ImageTracker) ImageTracker = engine().FindObjectOfType<ImageTrackerBehaviour>();
  // A cloud target has nothing to load here; it only takes over the name of a target that is
  // already set.
  if (targetType == TargetType::LocalImage || targetType == TargetType::LocalTargetData) {
    StartCoroutine(LoadImageTarget());
  } else if (target) {
    TargetName = target->name();
  }
  // The preview only helps to lay out the scene, so its renderer is switched off; the object
  // itself stays active.
  if (engine::GameObject* preview =
          FindChildrenTag::FindGameObjectInChildWithTag(gameObject(), kPreviewTag))
    if (auto* renderer = preview->GetComponent<engine::MeshRenderer>()) renderer->SetEnabled(false);
}

std::string ImageTargetController::TargetUrl() {
  const auto& services = engine().services();
  switch (Type) {
    case PathType::PersistentData: {
      std::string url = platform::TrackingLibrary::FileHeader(
          (services.persistentDataPath / TargetPath).string());
      // Without a texture the file at TargetPath is loaded as it is. With one, the picture to load
      // is a JPEG made from the texture and named after the path's stem, directly in the data
      // folder: "pages/cat.png" gives "cat.jpg".
      if (!TargetTexture) return FileAddress(url);
      const std::filesystem::path savePath = platform::ForwardSlashes(
          (services.persistentDataPath / (std::filesystem::path(url).stem().string() + ".jpg"))
              .string());
      // A picture saved once stays: a later start with another texture keeps the first file.
      if (!platform::FileExists(savePath)) {
        const auto readable = DeCompressTexture2D::DeCompress(*TargetTexture);
        // A missing codec is turned into a failed result, so it takes the same error path as a
        // failed encoding.
        auto jpeg = services.imageCodec
                        ? services.imageCodec->EncodeJpeg(*ImageOf(*readable), kSavedPictureQuality)
                        : platform::Result<std::vector<std::uint8_t>>::Failure("no image codec");
        if (!jpeg || !platform::WriteFileBytes(savePath, jpeg.Value()))
          platform::Log::Error("Cannot save the target texture at " + savePath.string() + ": " +
                               jpeg.Error());
      }
      url = "file://" + platform::TrackingLibrary::FileHeader(savePath.string());
      platform::Log::Info("Save path: " + url);
      return url;
    }
    case PathType::StreamingAssets:
      return FileAddress(platform::TrackingLibrary::FileHeader(
          (services.streamingAssetsPath / TargetPath).string()));
    case PathType::Absolute:
      break;
  }
  return "file://" + platform::TrackingLibrary::FileHeader(TargetPath);
}

// Runs as a coroutine across engine frames. Each failure logs and ends it before the tracker is
// called, so TargetRegistered is raised only for a target that was created.
engine::Routine ImageTargetController::LoadImageTarget() {
  const std::string url = TargetUrl();
  Orvanta::SceneManagement::SceneUtilities::LogDebug(url);
  platform::WebService* web = engine().services().web;
  platform::TrackingLibrary* library = engine().system<tracking::ArEngine>().library();
  // When both services are missing, the message names the web service.
  if (!web || !library) {
    platform::Log::Error(fmt::format("Target {} cannot load: the run has no {}", TargetName,
                                     web ? "tracking library" : "web service"));
    co_return;
  }
  std::shared_ptr<platform::WebRequest> request = web->Get(url, platform::WebPurpose::Picture);
  while (!request->isDone()) co_await engine::NextFrame();
  if (!request->error().empty()) {
    platform::Log::Error(request->error() + " Target Path: " + url);
    co_return;
  }
  // The library works on its own copy of the bytes, which is why the request can be released
  // before decoding starts.
  const auto buffer = platform::TrackingBuffer::CopyOf(request->bytes());
  request.reset();

  // Prepared target data goes to the library as it is, whereas a plain picture is decoded first
  // and gets its name and scale from TargetName and TargetSize.
  if (targetType != TargetType::LocalImage) {
    auto created = library->CreateImageTargetFromData(*buffer);
    if (!created) {
      platform::Log::Error("create image target failed from image target target data");
      co_return;
    }
    target = std::move(created).Value();
  } else {
    auto image = library->DecodeImage(*buffer);
    if (!image) {
      platform::Log::Error("decode image file data failed");
      co_return;
    }
    auto created = library->CreateImageTarget(
        {.image = image.Value(), .name = TargetName, .scale = TargetSize});
    if (!created) {
      platform::Log::Error("create image target failed from image target parameters");
      co_return;
    }
    target = std::move(created).Value();
  }

  // Without a tracker the created target stays in the field, but it is neither loaded into a
  // tracker nor announced.
  if (!ImageTracker) co_return;
  // The callback receives the controller as an argument instead of capturing it. It takes the
  // target's first image, or null when there is none, whether or not the load succeeded.
  ImageTracker->LoadTarget(*this, [](ImageTargetController& controller, bool success) {
    const auto& images = controller.target->images();
    controller.targetImage = images.empty() ? nullptr : images.front();
    Orvanta::SceneManagement::SceneUtilities::LogDebug(
        fmt::format("Load target: {} ({}) -> {}", controller.target->name(),
                    controller.target->runtimeId(), success));
    if (controller.targetImage)
      Orvanta::SceneManagement::SceneUtilities::LogDebug(
          fmt::format("    Target image size: {} x {}", controller.targetImage->width,
                      controller.targetImage->height));
  });
  // Registered at once: the tracker's answer is only logged.
  TargetRegistered.Raise(target);
}

void ImageTargetController::OnFound() {
  if (!TargetFound.Empty()) TargetFound.Raise(target);
}

void ImageTargetController::OnLost() {
  if (!TargetLost.Empty()) TargetLost.Raise(target);
}

// Applies a tracked pose, then the flip and the target's size. PoseToTransform replaces the local
// scale first, so neither factor builds up over repeated calls: a pose scale of 1 with TargetSize
// 0.2 and xFlip gives (-0.2, 0.2, 0.2) each time.
void ImageTargetController::OnTracking(const engine::Matrix4x4& pose) {
  engine::Transform& t = transform();
  tracking::PoseToTransform(tracking::ToPose(pose), t);
  engine::Vector3 scale = t.localScale();
  if (xFlip) scale.x = -scale.x;
  t.SetLocalScale(scale * TargetSize);
}

// Setting the type to Cloud before Start runs keeps Start from loading a local file over this
// target. The size comes from the target itself, so OnTracking scales content by it.
void ImageTargetController::SetTargetFromCloud(TargetHandle cloudTarget) {
  target = std::move(cloudTarget);
  targetType = TargetType::Cloud;
  if (target) TargetSize = target->scale();
}

// Width and height are read from the local scale, so they follow what OnTracking last wrote,
// TargetSize included.
float ImageTargetController::TargetWidth() const { return transform().localScale().x; }
float ImageTargetController::TargetHeight() const { return transform().localScale().y; }

// Only a controller with both a tracker and a target has something to unload. The callback uses
// just its arguments and captures nothing, so it does not depend on this component still existing
// when it runs.
void ImageTargetController::OnDestroy() {
  if (!ImageTracker || !target) return;
  ImageTracker->UnloadTarget(*this, [](std::shared_ptr<platform::Target> unloaded, bool success) {
    platform::Log::Info(fmt::format("Unload target: {} ({}) -> {}", unloaded->name(),
                                    unloaded->runtimeId(), success));
  });
}
