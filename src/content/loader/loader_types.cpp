#include "content/loader/loader_types.h"

#include "content/loader/content_loader.h"
#include "content/loader/content_video_anchor.h"
#include "engine/reflection/type_registry.h"

void RegisterLoaderTypes(engine::TypeRegistry& registry) {
  registry.Register<ContentLoader>("ContentLoader")
      .Field("loadingText", &ContentLoader::loadingText)
      .Field("loadingCircle", &ContentLoader::loadingCircle)
      .Field("loadingAnimation", &ContentLoader::loadingAnimation)
      .Operation("LoadGameObject", &ContentLoader::LoadGameObject);
  registry.Register<ContentVideoAnchor>("ContentVideoAnchor");
}
