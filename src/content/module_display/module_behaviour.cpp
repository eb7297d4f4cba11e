/*
 * Fills a gallery card from the stored description of its dataset and fetches the card's picture
 * in the background. Initialize is the entry point: it copies the description into datasetInfo,
 * sets the caption and texts, and starts GetImage, which relies on that copy for the picture's
 * address, file path and title. The texts are therefore in place before the picture arrives, and a
 * failed picture leaves the template's own.
 */
#include "content/module_display/module_behaviour.h"

#include "content_store/records/device_paths.h"
#include "content_store/records/file_loader.h"
#include "content_store/records/scene_utilities.h"
#include "content_store/registry/asset_bundle_manager.h"
#include "content_store/registry/module_choice.h"
#include "engine/assets/asset_decoding.h"
#include "engine/engine.h"
#include "engine/ui/aspect_ratio_fitter.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "localization/localized_text.h"
#include "navigation/open_website.h"
#include "platform/log.h"

namespace Orvanta::ModuleDisplay {

using SceneManagement::AssetBundleManager;
using SceneManagement::SceneUtilities;

void ModuleBehaviour::Start() {
  // Copies of a template are named "... (Clone)"; the template lying in the scene hides itself.
  if (gameObject().name().find("Clone") == std::string::npos) {
    gameObject().SetActive(false);
    return;
  }
  if (!downloadButton)
    platform::Log::Error(
        "Cannot instantiate module. No buttons assigned to the behaviour in inspector.");
}

void ModuleBehaviour::Initialize(const std::string& name, bool loaded) {
  datasetName = name;
  isLoaded = loaded;
  const SceneManagement::DataSetInfo* info = AssetBundleManager::GetDataSetInfoByKey(name);
  // A copy is kept rather than the registry's pointer, because GetImage goes on using it over
  // later frames.
  datasetInfo = info ? std::optional(*info) : std::nullopt;
  // Comes before the early return, so a card without a description still gets the right caption.
  UpdateButtonText();
  if (!datasetInfo) {
    platform::Log::Warning("No description stored for dataset " + name +
                           "; its card keeps the template's content");
    return;
  }
  if (titleText) AddText(datasetInfo->title, *titleText);
  if (descriptionText) AddText(datasetInfo->description, *descriptionText);
  if (websiteUrl) websiteUrl->urlString = datasetInfo->websiteUrl;
  if (!moduleImage) return;
  // Brings the layout up to date before the picture's position is read; only y is then reset, x
  // keeps its value.
  engine::Canvas::ForceUpdateCanvases();
  engine::RectTransform& rect = moduleImage->rectTransform();
  rect.SetAnchoredPosition({rect.anchoredPosition().x, 0});
  StartCoroutine(GetImage());
  if (downloadButton) downloadButton->interactable = true;
}

void ModuleBehaviour::PlayModule() { SceneManagement::ModuleChoice::Choose(datasetName); }

void ModuleBehaviour::UpdateButtonText() {
  if (!loadButtonText) {
    platform::Log::Error("Module card " + name() + " has no caption text for its button");
    return;
  }
  if (SceneUtilities::debugEnabled)
    platform::Log::Info("dataset " + Title() + (isLoaded ? " is loaded" : " is not loaded"));
  loadButtonText->key = isLoaded ? MODULE_PLAY_BUTTON_KEY : MODULE_DOWNLOAD_BUTTON_KEY;
  loadButtonText->ReloadText();
}

// "#intro" is stored as the key and looked up, while "Old Town" is shown as it stands. An empty
// text replaces the key but leaves the displayed words alone.
void ModuleBehaviour::AddText(const std::string& infoText, LocalizedText& destination) {
  if (IsKey(infoText)) {
    destination.key = infoText;
    destination.ReloadText();
    return;
  }
  destination.key = LocalizedText::DO_NOT_CHECK_KEY;
  if (!infoText.empty()) destination.UseText(infoText);
}

// The file path is built from the title, not from datasetName, so a changed title leads to a
// different file.
std::optional<std::string> ModuleBehaviour::ImagePath() const {
  if (!datasetInfo) return std::nullopt;
  const auto path = SceneManagement::ModuleImageInStorage(engine().services().persistentDataPath,
                                                          datasetInfo->title);
  return path ? std::optional(path->string()) : std::nullopt;
}

engine::Routine ModuleBehaviour::GetImage() {
  const std::optional<std::string> localPath = ImagePath();
  SceneManagement::FileLoader loader(engine().services().web);
  // A path exists only when datasetInfo does, so this test also covers the use of datasetInfo
  // below.
  if (localPath)
    co_await engine::Run(loader.DownloadFileCoroutine(AssetBundleManager::serverPath,
                                                      datasetInfo->imagePath, *localPath));
  const platform::Bytes* bytes = localPath ? loader.GetFile() : nullptr;
  if (!bytes || !loader.error.empty()) {
    platform::Log::Info("No image for " + Title());
    co_return;
  }
  auto texture = engine::DecodePicture(Title(), *bytes, engine().services().imageCodec);
  // The image is tested again because it may have gone away during the download; the error text is
  // added only when decoding failed.
  if (!texture || !moduleImage) {
    platform::Log::Warning("No image for " + Title() + (texture ? "" : ": " + texture.Error()));
    co_return;
  }
  const auto sprite = engine::WholeSprite(texture.Value());
  moduleImage->SetSprite(sprite);
  moduleImage->preserveAspect = true;
  // The casts keep the division from being done in whole numbers: 1600 by 900 gives about 1.78
  // instead of 1.
  if (auto* fitter = moduleImage->gameObject().GetComponent<engine::AspectRatioFitter>())
    fitter->SetAspectRatio(static_cast<float>(texture.Value()->width()) /
                           static_cast<float>(texture.Value()->height()));
}

}  // namespace Orvanta::ModuleDisplay
