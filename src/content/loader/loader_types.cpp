#include "content/loader/loader_types.h"

#include "content/loader/content_loader.h"
#include "content/loader/content_video_anchor.h"
#include "engine/reflection/type_registry.h"

void RegisterLoaderTypes(engine::TypeRegistry& registry) {
  registry.Register<ContentLoader>("ContentLoader")
      .Field("loadingText", &ContentLoader::loadingText)
      .Field("loadingCircle", &ContentLoader::loadingCircle)
      .Field("loadingAnimation", &ContentLoader::loadingAnimation)
      // Read by the media on the target, which wait for the intro before they play.
      .Field("doneAnimating", &ContentLoader::doneAnimating)
      .Operation("LoadGameObject", &ContentLoader::LoadGameObject);
  registry.Register<ContentVideoAnchor>("ContentVideoAnchor");
}
