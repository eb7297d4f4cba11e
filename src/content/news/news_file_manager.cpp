/*
 * Waits a short time for AssetBundleManager::newsFile, then enables the canvas, fills the texts
 * and gets the picture in a second coroutine. News already marked as shown still fills the panel,
 * but the canvas is switched off again. Once the picture has been handled, onNewsFileUpdated tells
 * other views to copy the panel.
 */
#include "content/news/news_file_manager.h"

#include "content_store/records/device_paths.h"
#include "content_store/records/file_loader.h"
#include "content_store/records/scene_utilities.h"
#include "content_store/registry/asset_bundle_manager.h"
#include "engine/assets/asset_decoding.h"
#include "engine/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "platform/log.h"

namespace Orvanta::SceneManagement {
namespace {

// The layout element on the object or the closest ancestor that has one.
engine::LayoutElement* NearestLayoutElement(const engine::Component& from) {
  for (engine::GameObject* o = &from.gameObject(); o; o = o->parent())
    if (auto* element = o->GetComponent<engine::LayoutElement>()) return element;
  return nullptr;
}

}  // namespace

void NewsFileManager::Start() { StartCoroutine(ShowOnce()); }

engine::Routine NewsFileManager::ShowOnce() {
  float waited = 0;
  // Adds up frame times, so at 0.5 s a frame it gives up after four frames. News that arrives
  // later is not picked up by this run.
  while (!AssetBundleManager::newsFile && waited < kNewsWaitSeconds) {
    co_await engine::NextFrame();
    waited += static_cast<float>(engine().time().deltaTime());
  }
  newsCanvas = GetComponent<engine::Canvas>();
  SceneUtilities::LogDebug(newsCanvas ? "Got canvas" : "No canvas");
  if (!AssetBundleManager::newsFile) {
    SceneUtilities::LogDebug("No news file.");
    co_return;
  }
  if (newsCanvas) newsCanvas->SetEnabled(true);
  NewsFile& news = *AssetBundleManager::newsFile;
  // Tests the flag as it was held, so this must come before the next line sets it.
  if (news.shown) ClosePanel();
  news.shown = true;
  // Called once shown is true, so that the held news already carries the flag.
  AssetBundleManager::UpdateNews();
  if (title) title->SetText(news.title);
  // Before the picture: a stored picture is announced at once, and views copy both texts then.
  if (message) message->SetText(news.message);
  if (news.imagePath.empty()) {
    if (image && image->gameObject().parent()) engine().Destroy(image->gameObject().parent());
  } else {
    StartCoroutine(GetImage(news.imagePath));
  }
}

engine::Routine NewsFileManager::GetImage(std::string imagePath) {
  const auto localPath = DocumentFileInStorage(engine().services().persistentDataPath, imagePath);
  FileLoader loader(engine().services().web);
  if (localPath)
    co_await engine::Run(
        loader.DownloadFileCoroutine(AssetBundleManager::serverPath, imagePath, *localPath));
  const platform::Bytes* bytes = localPath && loader.error.empty() ? loader.GetFile() : nullptr;
  // A refused path, a failed download and an undecodable picture all end as a failed Result, so
  // one test below covers them.
  auto texture = bytes ? engine::DecodePicture(imagePath, *bytes, engine().services().imageCodec)
                       : platform::Result<std::shared_ptr<engine::Texture2D>>::Failure("");
  if (texture && image) {
    image->SetSprite(engine::WholeSprite(texture.Value()));
    image->color = engine::Color::white();
    // Keeps the picture's area at least as high as it is wide: a width of 300 gives a minimum
    // height of 300.
    if (engine::LayoutElement* layout = NearestLayoutElement(*image))
      layout->SetMinHeight(image->rectTransform().rect().width);
    // Removed only once the real picture is in place; after a failure it stays.
    if (temp_image) engine().Destroy(&temp_image->gameObject());
  } else {
    platform::Log::Error("Could not download news image at path \"" + imagePath + "\"!");
  }
  onNewsFileUpdated.Raise();
}

void NewsFileManager::ClosePanel() {
  // ClosePanel is also a registered operation and can run before ShowOnce has looked up the
  // canvas.
  if (!newsCanvas) newsCanvas = GetComponent<engine::Canvas>();
  if (newsCanvas) newsCanvas->SetEnabled(false);
}

}  // namespace Orvanta::SceneManagement
