#pragma once

#include <optional>
#include <string>

#include "content_store/records/data_set_info.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/routines/routine.h"

namespace engine {
class Button;
class Image;
}  // namespace engine
class LocalizedText;
class OpenWebsite;

namespace Orvanta::ModuleDisplay {

// One card of the module gallery: the dataset's title, description, website link and picture,
// and a button whose caption says whether the module is active in the AR scene ("play") or not
// ("download"). A dataset text starting with "#" is a language-file key; any other is literal.
class ModuleBehaviour : public engine::Component {
 public:
  static constexpr const char* MODULE_DOWNLOAD_BUTTON_KEY = "textof_moduledownloadbutton";
  static constexpr const char* MODULE_PLAY_BUTTON_KEY = "textof_moduleplaybutton";
  static constexpr const char* MODULE_NOT_AVAILABLE_BUTTON_KEY = "textof_modulenotavailablebutton";

  ModuleBehaviour() : Component(false) {}

  // Fills the card for the dataset `name`; a dataset without a stored description keeps the
  // template's texts and picture (logged), only its caption follows isLoaded.
  void Initialize(const std::string& name, bool isLoaded);
  void UpdateButtonText();
  // The card's button action is wired in the scene; this one does nothing.
  void DownloadDataset() {}
  // Makes this card's dataset the only one the AR scene opens next (the scene load is wired
  // after it on the button).
  void PlayModule();
  // Where the card's picture is kept on the device, or nothing for a title unfit as a file name.
  std::optional<std::string> ImagePath() const;

  engine::Ref<OpenWebsite> websiteUrl;
  engine::Ref<engine::Button> downloadButton;
  engine::Ref<engine::Image> moduleImage;
  engine::Ref<engine::Image> placeholderImage;
  engine::Ref<LocalizedText> titleText;
  engine::Ref<LocalizedText> loadButtonText;
  engine::Ref<LocalizedText> websiteButtonText;
  engine::Ref<LocalizedText> descriptionText;
  std::string datasetName;
  std::optional<SceneManagement::DataSetInfo> datasetInfo;
  bool isLoaded = false;

 protected:
  void Start() override;

 private:
  static bool IsKey(const std::string& s) { return !s.empty() && s.front() == '#'; }
  static void AddText(const std::string& infoText, LocalizedText& destination);
  engine::Routine GetImage();
  std::string Title() const { return datasetInfo ? datasetInfo->title : datasetName; }
};

}  // namespace Orvanta::ModuleDisplay
