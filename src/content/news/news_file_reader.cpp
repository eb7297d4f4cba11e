/*
 * Mirrors the news panel by copying what NewsFileManager already displays, so it downloads and
 * decodes nothing itself. It subscribes in Awake, and each onNewsFileUpdated runs DisplayNews.
 */
#include "content/news/news_file_reader.h"

#include "content/news/news_file_manager.h"
#include "content_store/registry/asset_bundle_manager.h"
#include "engine/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"

namespace Orvanta::SceneManagement {

void NewsFileReader::Awake() {
  manager = engine().FindObjectOfType<NewsFileManager>(true);
  if (manager) manager->onNewsFileUpdated.Add(this, &NewsFileReader::DisplayNews);
}

// Unsubscribes only if the manager still exists, so that a later Raise cannot call into a
// destroyed reader.
NewsFileReader::~NewsFileReader() {
  if (NewsFileManager* live = manager.get())
    live->onNewsFileUpdated.Remove(this, &NewsFileReader::DisplayNews);
}

void NewsFileReader::DisplayNews() {
  if (!AssetBundleManager::newsFile || !manager) return;
  if (title && manager->title) title->SetText(manager->title->text());
  if (message && manager->message) message->SetText(manager->message->text());
  // The texts are copied by now, so a view without an image still shows them.
  if (!image) return;
  if (AssetBundleManager::newsFile->imagePath.empty()) {
    if (engine::GameObject* area = image->gameObject().parent()) engine().Destroy(area);
    return;
  }
  if (manager->image) image->SetSprite(manager->image->sprite());
  image->preserveAspect = true;
  image->color = engine::Color::white();
  // Only the nearest layout element is sized, to a square: a width of 300 sets both heights to
  // 300.
  for (engine::GameObject* o = &image->gameObject(); o; o = o->parent()) {
    if (auto* layout = o->GetComponent<engine::LayoutElement>()) {
      const float width = image->rectTransform().rect().width;
      layout->SetPreferredHeight(width);
      layout->SetMinHeight(width);
      break;
    }
  }
}

}  // namespace Orvanta::SceneManagement
