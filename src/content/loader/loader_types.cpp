#include "content/loader/loader_types.h"

#include "content/loader/content_loader.h"
#include "content/loader/content_loader_playback_controls.h"
#include "content/loader/content_video_anchor.h"
#include "engine/reflection/type_registry.h"

void RegisterLoaderTypes(engine::TypeRegistry& registry) {
  // The state fields are read by name by the layers below (the media waits for doneAnimating)
  // and by scene events and scripts.
  registry.Register<ContentLoader>("ContentLoader")
      .Field("loadingText", &ContentLoader::loadingText)
      .Field("loadingCircle", &ContentLoader::loadingCircle)
      .Field("loadingAnimation", &ContentLoader::loadingAnimation)
      .Field("progressText", &ContentLoader::progressText)
      .Field("DownloadAsked", &ContentLoader::DownloadAsked)
      .Field("DownloadStarted", &ContentLoader::DownloadStarted)
      .Field("doneAnimating", &ContentLoader::doneAnimating)
      .Field("doneMoving", &ContentLoader::doneMoving)
      .Reading("ContentLoaded", &ContentLoader::ContentLoaded)
      // Set by scene events only: the setter starts a routine, which a copy being made (still
      // inactive) cannot.
      .Operation("ContentLoaded",
                 static_cast<void (ContentLoader::*)(bool)>(&ContentLoader::ContentLoaded))
      .Operation("LoadGameObject", &ContentLoader::LoadGameObject)
      .Operation("UpdateProgress", &ContentLoader::UpdateProgress);
  registry
      .Register<ContentLoaderPlaybackControls, PlaybackControls>("ContentLoaderPlaybackControls")
      .Field("parentContentLoader", &ContentLoaderPlaybackControls::parentContentLoader);
  registry.Register<ContentVideoAnchor>("ContentVideoAnchor");
}
