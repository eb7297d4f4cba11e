#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "content_store/registry/asset_bundle_ref.h"
#include "engine/animation/animator.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/events/event.h"
#include "engine/events/scene_event.h"
#include "engine/routines/routine.h"
#include "engine/ui/image.h"
#include "localization/localized_text.h"

class BaseEventListener;

// Called once when a content load has fully finished.
using ContentLoadingEventHandler = engine::Event<>;

// The content-loader template's component, one in every target's content slot. On the first
// find of its target it works out the target's bundle key, makes sure the registry knows the
// bundle, and decides from the manifest and the bundle cache whether the content loads at once,
// shows its download size first (loading on its own when small or when the target loads
// automatically), waits for its control, or is unavailable offline. Loading instantiates the
// bundle's first object beside the loader, glides the loader to the content's video, waits for
// the video and the loading animation's fade-out, then shows the content and hides the loader.
// It decides once and loads at most once per scene. While the bundle downloads, its progress
// fills the loading picture and reads on the progress text ("42 %", with the sizes when the
// server told the bundle's).
class ContentLoader : public engine::Component {
 public:
  static constexpr std::string_view CONTENT_BUNDLE_PREFIX = "content/";
  static constexpr std::string_view CONTENT_BUNDLE_DATASET_SUFFIX = "";
  static constexpr std::string_view DISPLAY_DOWNLOAD_SIZE_KEY = "downloadsizekey";
  // Shown in its place when the server did not tell the size.
  static constexpr std::string_view DISPLAY_DOWNLOAD_UNKNOWN_SIZE_KEY = "downloadunknownsizekey";
  static constexpr std::string_view LOAD_CONTENT_TEXT = "loadcontentkey";
  // The download's progress: "{0} %", and with the sizes in megabytes "{0} % · {1} of {2} MB".
  static constexpr std::string_view PROGRESS_KEY = "downloadprogresskey";
  static constexpr std::string_view PROGRESS_SIZE_KEY = "downloadprogresssizekey";
  static constexpr std::string_view LOADING_ANIMATION_TRIGGER = "start";
  static constexpr std::string_view TRANSITION_ANIMATION_TRIGGER = "doTransition";
  static constexpr std::string_view UNAVAILABLE_OFFLINE_TEXT = "Content unavailable offline!";
  // Bundles below this many bytes load without asking; a bundle of unknown size counts as large.
  static constexpr int AUTO_LOAD_BELOW_BYTES = 256000;
  // How long the loader's picture glides to the video.
  static constexpr double MOVE_SECONDS = 4.0;
  static constexpr double GLIDE_TOLERANCE_SECONDS = 1e-4;

  ContentLoader() : Component(false) {}

  // Configured in the template.
  engine::Ref<LocalizedText> loadingText;
  engine::Ref<engine::Image> loadingCircle;
  engine::Ref<engine::Animator> loadingAnimation;
  engine::Ref<LocalizedText> progressText;
  // Raised when the content waits for its control to be downloaded, and when that download
  // starts (the scene shows and hides its download hint with them).
  engine::SceneEvent DownloadAsked;
  engine::SceneEvent DownloadStarted;

  bool doneAnimating = false;
  bool doneMoving = false;
  ContentLoadingEventHandler OnAnimationFinished;

  bool ContentLoaded() const { return contentLoaded; }
  void ContentLoaded(bool value);
  virtual engine::Transform* GetContent() const { return content.get(); }
  // Loads when the bundle's version is cached or a manifest is held; the template's control
  // calls it for content that did not load on its own.
  void LoadGameObject();
  void UpdateProgress(float progress);

  // The key of the target the loader sits under: "content/" + dataset root's name + "/" +
  // target's name in lower case; empty when the loader is not under a target.
  std::string BundleKey() const;
  const std::shared_ptr<Orvanta::SceneManagement::AssetBundleRef>& Reference() const {
    return reference;
  }
  bool IsLoading() const { return isLoading; }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void GetBundleContent();
  engine::Routine DisplayFileSize();
  engine::Routine LoadCoroutine();
  engine::Routine MoveImage(engine::Ref<engine::Transform> destination,
                            engine::Ref<engine::Transform> reference);
  engine::Routine DisableContentLoader(double time);
  void DisplayGameObject();
  bool FadeOutEnded() const;
  void RegisterFromManifest(const std::string& key);

  engine::Ref<engine::Transform> content;
  std::shared_ptr<Orvanta::SceneManagement::AssetBundleRef> reference;
  engine::Ref<BaseEventListener> parentEventListener;
  bool contentLoaded = false;
  bool isLoading = false;
  bool subscribed_ = false;
  bool downloadAsked_ = false;
};
