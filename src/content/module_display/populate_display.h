#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/routines/routine.h"

namespace Orvanta::ModuleDisplay {

class ModuleBehaviour;

// The module gallery: one frame after the scene starts, one card per dataset the start-up
// document names, in its order, each marked loaded when the AR scene makes its targets.
class PopulateDisplay : public engine::Component {
 public:
  PopulateDisplay() : Component(false) {}

  // Re-initialises the card of `datasetName`, or makes a new one from the template.
  void InstantiateModule(const std::string& datasetName, bool isLoaded);

  engine::Ref<engine::GameObject> modulePrefab;
  engine::Ref<engine::GameObject> galleryContainer;
  std::vector<engine::Ref<ModuleBehaviour>> modules;

 protected:
  void Start() override;

 private:
  engine::Routine PopulateWhenStarted();
  void PopulateGallery(const std::vector<std::string>& loadedDatasetsNames);
};

}  // namespace Orvanta::ModuleDisplay
