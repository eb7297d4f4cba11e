#include "content/module_display/populate_display.h"

#include <algorithm>

#include "content/module_display/module_behaviour.h"
#include "content_store/records/scene_utilities.h"
#include "content_store/registry/asset_bundle_manager.h"
#include "engine/engine.h"
#include "engine/reflection/instantiate.h"
#include "platform/log.h"

namespace Orvanta::ModuleDisplay {

using SceneManagement::AssetBundleManager;

void PopulateDisplay::Start() { StartCoroutine(PopulateWhenStarted()); }

engine::Routine PopulateDisplay::PopulateWhenStarted() {
  co_await engine::NextFrame();
  if (AssetBundleManager::initFile) {
    PopulateGallery(AssetBundleManager::initFile->pathsToLoadedDatasets);
  } else {
    platform::Log::Warning("No start-up document held: the module gallery stays empty");
  }
}

void PopulateDisplay::PopulateGallery(const std::vector<std::string>& loadedDatasetsNames) {
  // A copy: a card's initialisation may not change the document, but a later start-up could.
  const std::vector<std::string> all = AssetBundleManager::initFile->pathsToAllDatasets;
  for (const std::string& name : all) {
    const bool loaded = std::find(loadedDatasetsNames.begin(), loadedDatasetsNames.end(), name) !=
                        loadedDatasetsNames.end();
    InstantiateModule(name, loaded);
  }
}

void PopulateDisplay::InstantiateModule(const std::string& datasetName, bool isLoaded) {
  ModuleBehaviour* card = nullptr;
  for (const engine::Ref<ModuleBehaviour>& existing : modules)
    if (existing && existing->datasetName == datasetName) card = existing.get();
  if (!card) {
    if (!modulePrefab || !galleryContainer) {
      platform::Log::Error("PopulateDisplay on " + name() +
                           " needs a modulePrefab and a galleryContainer");
      return;
    }
    // Made under the gallery with the template's local placement: a copy made at the root would
    // take the template's world scale (the canvas's) into its own.
    engine::GameObject& copy =
        engine::Instantiate(*modulePrefab, &galleryContainer->transform(), false);
    card = copy.GetComponent<ModuleBehaviour>();
    if (!card) {
      platform::Log::Error("The module template " + modulePrefab->name() +
                           " carries no ModuleBehaviour");
      engine().Destroy(&copy);
      return;
    }
    // Named after its dataset too, so that scripts and the log can tell the cards apart; the
    // "(Clone)" that marks a copy stays.
    copy.SetName(copy.name() + " " + datasetName);
    copy.SetActive(true);
    if (SceneManagement::SceneUtilities::debugEnabled)
      platform::Log::Info("Instantiated new 2D loading module for " + datasetName);
    modules.emplace_back(card);
  }
  card->Initialize(datasetName, isLoaded);
}

}  // namespace Orvanta::ModuleDisplay
