/*
 * Gives the type registry string names for the gallery and news components and ties each name to a
 * member pointer. The gallery classes go in first, then the news classes; each registration chains
 * its fields and then its operations. The strings are separate from the C++ members, so renaming a
 * member leaves its registered name as it was until the string is changed too.
 */
#include "content/module_display/module_display_types.h"

#include "content/module_display/module_behaviour.h"
#include "content/module_display/populate_display.h"
#include "content/news/news_file_loader.h"
#include "content/news/news_file_manager.h"
#include "content/news/news_file_reader.h"
#include "engine/reflection/type_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rich_text.h"
#include "localization/localized_text.h"
#include "navigation/open_website.h"

namespace {

// The modules list is registered as well as filled at run time: PopulateDisplay::InstantiateModule
// searches it by datasetName first, and a card found there is initialised again instead of copied
// from modulePrefab.
void RegisterGallery(engine::TypeRegistry& r) {
  using Orvanta::ModuleDisplay::ModuleBehaviour;
  using Orvanta::ModuleDisplay::PopulateDisplay;
  r.Register<PopulateDisplay>("PopulateDisplay", "Orvanta.ModuleDisplay.PopulateDisplay")
      .Field("modulePrefab", &PopulateDisplay::modulePrefab)
      .Field("galleryContainer", &PopulateDisplay::galleryContainer)
      .Field("modules", &PopulateDisplay::modules);
  r.Register<ModuleBehaviour>("ModuleBehaviour", "Orvanta.ModuleDisplay.ModuleBehaviour")
      .Field("websiteUrl", &ModuleBehaviour::websiteUrl)
      .Field("downloadButton", &ModuleBehaviour::downloadButton)
      .Field("moduleImage", &ModuleBehaviour::moduleImage)
      .Field("placeholderImage", &ModuleBehaviour::placeholderImage)
      .Field("titleText", &ModuleBehaviour::titleText)
      .Field("loadButtonText", &ModuleBehaviour::loadButtonText)
      .Field("websiteButtonText", &ModuleBehaviour::websiteButtonText)
      .Field("descriptionText", &ModuleBehaviour::descriptionText)
      .Field("datasetName", &ModuleBehaviour::datasetName)
      .Field("isLoaded", &ModuleBehaviour::isLoaded)
      .Operation("UpdateButtonText", &ModuleBehaviour::UpdateButtonText)
      .Operation("DownloadDataset", &ModuleBehaviour::DownloadDataset)
      .Operation("PlayModule", &ModuleBehaviour::PlayModule);
}

void RegisterNews(engine::TypeRegistry& r) {
  using Orvanta::SceneManagement::NewsFileLoader;
  using Orvanta::SceneManagement::NewsFileManager;
  using Orvanta::SceneManagement::NewsFileReader;
  // Neither newsCanvas nor onNewsFileUpdated is named here: the manager gets the canvas from its
  // own object, and NewsFileReader subscribes to the event in code.
  r.Register<NewsFileManager>("NewsFileManager", "Orvanta.SceneManagement.NewsFileManager")
      .Field("title", &NewsFileManager::title)
      .Field("message", &NewsFileManager::message)
      .Field("image", &NewsFileManager::image)
      .Field("temp_image", &NewsFileManager::temp_image)
      .Operation("ClosePanel", &NewsFileManager::ClosePanel);
  // The manager reference stays out of the registry because NewsFileReader::Awake looks it up and
  // overwrites whatever it held.
  r.Register<NewsFileReader>("NewsFileReader", "Orvanta.SceneManagement.NewsFileReader")
      .Field("title", &NewsFileReader::title)
      .Field("message", &NewsFileReader::message)
      .Field("image", &NewsFileReader::image);
  r.Register<NewsFileLoader>("NewsFileLoader", "Orvanta.SceneManagement.NewsFileLoader")
      .Field("serverPath", &NewsFileLoader::serverPath);
}

}  // namespace

void RegisterModuleDisplayTypes(engine::TypeRegistry& registry) {
  RegisterGallery(registry);
  RegisterNews(registry);
}
