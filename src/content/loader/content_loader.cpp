/*
 * Turns the first sighting of a target into a load of its bundle, as routines that meet in shared
 * fields. Start subscribes GetBundleContent, which sets `reference`; the later steps take the
 * bundle's key, hash and size from it, so it has to run before them. LoadCoroutine is entered from
 * LoadGameObject or from DisplayFileSize, and isLoading lets just the first entry through. It
 * starts MoveImage beside itself, waits on doneMoving, and then sets contentLoaded, which
 * DisableContentLoader reads after its delay to switch the loader's objects off.
 */
#include "content/loader/content_loader.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "content/loader/asset_bundle_loader.h"
#include "content_store/bundles/asset_bundle.h"
#include "content_store/bundles/asset_bundles.h"
#include "content_store/records/scene_utilities.h"
#include "content_store/records/serialized_bundle_info.h"
#include "content_store/registry/asset_bundle_manager.h"
#include "engine/core/game_object.h"
#include "engine/engine.h"
#include "engine/reflection/instantiate.h"
#include "engine/render/renderer.h"
#include "platform/ascii_case.h"
#include "platform/log.h"
#include "tracking/listeners/base_event_listener.h"
#include "tracking/targets/content_video.h"

using Orvanta::SceneManagement::AssetBundleLoader;
using Orvanta::SceneManagement::AssetBundleManager;
using Orvanta::SceneManagement::AssetBundleRef;
using Orvanta::SceneManagement::SceneUtilities;
using Orvanta::SceneManagement::SerializedBundleInfo;

namespace {

// The stored hash of the reference read as a version hash; invalid when it does not read.
bundles::VersionHash StoredHash(const AssetBundleRef& reference) {
  if (!reference.bundleInfo) return {};
  return bundles::VersionHash::Parse(reference.bundleInfo->assetBundleHash)
      .value_or(bundles::VersionHash());
}

}  // namespace

// The visible change comes 0.1 s later, when DisableContentLoader reads contentLoaded: true
// switches the loader's objects off, false switches them on. Two calls within that time both act
// on the value set last.
void ContentLoader::ContentLoaded(bool value) {
  contentLoaded = value;
  StartCoroutine(DisableContentLoader(0.1));
}

// Only the target's name is lowered; the dataset's name keeps its case. Both come from the scene
// tree, so renaming either object changes the key that is looked up. A target without a parent
// gives an empty dataset part.
std::string ContentLoader::BundleKey() const {
  if (!parentEventListener) return {};
  const engine::GameObject& target = parentEventListener->gameObject();
  const engine::GameObject* dataset = target.parent();
  return std::string(CONTENT_BUNDLE_PREFIX) + (dataset ? dataset->name() : std::string()) +
         std::string(CONTENT_BUNDLE_DATASET_SUFFIX) + "/" + platform::AsciiLower(target.name());
}

void ContentLoader::Start() {
  parentEventListener = GetComponentInParent<BaseEventListener>(true);
  // Without a listener there is no event to start from, so the loader stays idle, and subscribed_
  // stays false for OnDestroy.
  if (!parentEventListener) {
    platform::Log::Error("ContentLoader on " + gameObject().name() +
                         " has no BaseEventListener above it");
    return;
  }
  parentEventListener->ImageFound.AddListener(this, &ContentLoader::GetBundleContent);
  subscribed_ = true;
}

void ContentLoader::OnDestroy() {
  // The listener can be gone before the loader, so it is tested as well as the flag; the flag is
  // already false once GetBundleContent has run.
  if (subscribed_ && parentEventListener)
    parentEventListener->ImageFound.RemoveListener(this, &ContentLoader::GetBundleContent);
  subscribed_ = false;
}

// Needs mainManifest to be held and to list `key`; GetBundleContent checks both before calling.
// The new reference is stored under the same key that GetBundleByKey looks up.
void ContentLoader::RegisterFromManifest(const std::string& key) {
  SceneUtilities::LogDebug("Creating local reference for " + key + " from manifest.");
  reference = std::make_shared<AssetBundleRef>(SerializedBundleInfo{
      .pathToBundle = key,
      .pathToServer = AssetBundleManager::serverPath,
      .assetBundleHash = AssetBundleManager::mainManifest->GetAssetBundleHash(key).ToString()});
  reference->cachedInfo.parentTrackable = transform().parent();
  reference->UpdatePlayerPrefs();
  AssetBundleManager::AddBundleContainer(key, reference);
}

void ContentLoader::GetBundleContent() {
  // Unsubscribing first makes the decision below a one-time one: later finds of the target do not
  // come back here.
  if (subscribed_)
    parentEventListener->ImageFound.RemoveListener(this, &ContentLoader::GetBundleContent);
  subscribed_ = false;

  const std::string key = BundleKey();
  reference = AssetBundleManager::GetBundleByKey(key);
  if (loadingText) loadingText->gameObject().SetActive(false);
  const auto& manifest = AssetBundleManager::mainManifest;

  // A bundle the registry does not know can only be described from the manifest. With no manifest,
  // or with the key unlisted, there is nothing to load and the whole loader object is destroyed.
  if (!reference) {
    if (!manifest) {
      platform::Log::Info("did not find main manifest");
      engine::Destroy(&gameObject());
      return;
    }
    if (!manifest->Contains(key)) {
      platform::Log::Info("did not find bundle key:" + key);
      engine::Destroy(&gameObject());
      return;
    }
    RegisterFromManifest(key);
  } else {
    SceneUtilities::LogDebug(
        "Found info for " + key + " with hash: " +
        (reference->bundleInfo ? reference->bundleInfo->assetBundleHash : std::string()));
  }
  SceneUtilities::LogDebug("Attempting to load content for " + key);

  // The manifest decides which version counts as the latest. Without one, the hash stored in the
  // reference is checked instead, so content cached earlier stays usable offline.
  if (manifest) {
    const bundles::VersionHash listed = manifest->GetAssetBundleHash(reference->bundleKey);
    if (reference->CheckForLatestVersion(engine().system<bundles::AssetBundles>(), listed)) {
      SceneUtilities::LogDebug("Content already exists locally for " + key);
      reference->cachedInfo.locallyAvailable = true;
      LoadGameObject();
    } else {
      // The size request goes out first; the download that follows asks for the new version.
      StartCoroutine(DisplayFileSize());
      reference->cachedInfo.locallyAvailable = false;
      if (reference->bundleInfo) {
        // LoadCoroutine asks for the version in StoredHash, so the listed hash has to replace the
        // stored one; with the old hash left in place the download would request the old version.
        reference->bundleInfo->assetBundleHash = listed.ToString();
        reference->UpdatePlayerPrefs();
      }
    }
  } else if (reference->CheckForLatestVersion(engine().system<bundles::AssetBundles>(),
                                              StoredHash(*reference))) {
    SceneUtilities::LogDebug("Content already exists locally for " + key);
    // Nothing loads by itself on this path; the flag lets a later LoadGameObject call pass its
    // check although no manifest is held.
    reference->cachedInfo.locallyAvailable = true;
  } else {
    if (loadingText) {
      loadingText->gameObject().SetActive(true);
      loadingText->UseText(std::string(UNAVAILABLE_OFFLINE_TEXT));
    }
    reference->cachedInfo.locallyAvailable = false;
  }
  contentLoaded = false;
  StartCoroutine(DisableContentLoader(0.1));
}

void ContentLoader::LoadGameObject() {
  // Before the first find there is no reference, and a press of the control does nothing.
  if (!reference) return;
  if (reference->cachedInfo.locallyAvailable || AssetBundleManager::mainManifest)
    StartCoroutine(LoadCoroutine());
}

void ContentLoader::UpdateProgress(float progress) {
  progress = std::clamp(progress, 0.f, 1.f);
  if (loadingCircle) loadingCircle->SetFillAmount(progress);
  if (!progressText) return;
  // The cast cuts the fraction off, so 0.999 reads 99. With a known size of 3000000 bytes, a
  // progress of 0.5 gives "50", "1.5" and "3.0".
  const std::string percent = std::to_string(static_cast<int>(progress * 100.f));
  if (reference && reference->fileSizeKnown && reference->bundleInfo &&
      reference->bundleInfo->fileSize > 0) {
    const double megabytes = reference->bundleInfo->fileSize / 1000000.0;
    progressText->key = std::string(PROGRESS_SIZE_KEY);
    progressText->ReloadText(percent, fmt::format("{:.1f}", megabytes * progress),
                             fmt::format("{:.1f}", megabytes));
  } else {
    progressText->key = std::string(PROGRESS_KEY);
    progressText->ReloadText(percent);
  }
}

// Waits for the server's answer and then chooses between loading and asking. A bundle of 200000
// bytes shows "0.2" and loads at once; one of 3000000 bytes shows "3.0" and waits for the control,
// unless the target loads automatically. An unknown size takes the waiting path too.
engine::Routine ContentLoader::DisplayFileSize() {
  co_await engine::Run(reference->GetFileSize(engine().services().web));
  const std::optional<int> fileSize = reference->fileSizeKnown && reference->bundleInfo
                                          ? std::optional<int>(reference->bundleInfo->fileSize)
                                          : std::nullopt;
  SceneUtilities::LogDebug(fmt::format("FileSize response for {} is: {}", reference->bundleKey,
                                       fileSize ? std::to_string(*fileSize) : "unknown"));
  if (loadingText) {
    loadingText->key =
        std::string(fileSize ? DISPLAY_DOWNLOAD_SIZE_KEY : DISPLAY_DOWNLOAD_UNKNOWN_SIZE_KEY);
    loadingText->gameObject().SetActive(true);
    loadingText->ReloadText(fileSize ? fmt::format("{:.1f}", *fileSize / 1000000.0) : "");
  }
  if ((fileSize && *fileSize < AUTO_LOAD_BELOW_BYTES) ||
      (parentEventListener && parentEventListener->autoLoadContent)) {
    // The control may have started the load while the size was being requested; isLoading then
    // keeps the download hint from being raised for a load already under way.
    StartCoroutine(LoadCoroutine());
  } else if (!isLoading) {
    downloadAsked_ = true;
    DownloadAsked.Invoke();
  }
}

engine::Routine ContentLoader::LoadCoroutine() {
  doneAnimating = false;
  if (isLoading) co_return;
  if (loadingAnimation) loadingAnimation->SetTrigger(std::string(LOADING_ANIMATION_TRIGGER));
  // Set before the first wait, so a call arriving during the download returns above. It is not
  // cleared in this class, which is what limits the loader to one load.
  isLoading = true;
  // DownloadStarted answers an earlier DownloadAsked: the exchange reads and clears the flag, so
  // content that loaded without asking raises neither.
  if (std::exchange(downloadAsked_, false)) DownloadStarted.Invoke();

  UpdateProgress(0.f);
  AssetBundleLoader loader;
  // The download runs inside this routine, which ends with the loader.
  co_await engine::Run(loader.DownloadAssetBundleCoroutine(
      AssetBundleManager::serverPath, reference->bundleKey, StoredHash(*reference), loadingText,
      [this](float progress) { UpdateProgress(progress); }));
  reference->cachedInfo.assetBundle = loader.GetAssetBundle();
  const std::shared_ptr<bundles::AssetBundle> bundle = reference->cachedInfo.assetBundle;
  // The bundle loader has already logged the failure and shown its message in loadingText, so the
  // routine just ends.
  if (!bundle) co_return;
  platform::Log::Info("Content bundle loaded: " + reference->bundleKey);

  const std::vector<std::string> names = bundle->GetAllAssetNames();
  if (names.empty()) {
    platform::Log::Error("The asset bundle " + reference->bundleKey + " holds no object to show");
    co_return;
  }
  std::shared_ptr<bundles::ObjectLoadRequest> load = bundle->LoadAssetAsync(names.front());
  co_await engine::Run(SceneUtilities::Progress(std::string(LOAD_CONTENT_TEXT), load));
  const auto contentTemplate = load->Get<engine::ObjectTemplate>();
  if (!contentTemplate) {
    platform::Log::Error(fmt::format("The first object of {} ({}) is no template: {}",
                                     reference->bundleKey, names.front(), load->error()));
    co_return;
  }

  engine::GameObject& made = engine::Instantiate(*contentTemplate, transform().parent(), false);
  content = &made.transform();
  // The content is made while the loader still covers its place, so its renderers stay off until
  // the entrance is over.
  for (engine::Renderer* renderer : made.GetComponentsInChildren<engine::Renderer>())
    renderer->SetEnabled(false);
  transform().SetAsLastSibling();

  ContentVideo* video = made.GetComponentInChildren<ContentVideo>();
  if (!video) {
    platform::Log::Error("VideoController component should not be null in asset bundle.");
    co_return;
  }
  const engine::Ref<ContentVideo> preparing = video;
  // The glide runs as its own routine while this one waits for the video, so the two overlap and
  // the slower one sets the length of the entrance.
  StartCoroutine(MoveImage(&dynamic_cast<engine::Component&>(*video).transform(),
                           &parentEventListener->transform()));
  // A failed video, or one that has gone away, also ends the wait; otherwise the loader would stay
  // up for good.
  while (preparing && !preparing->IsPrepared() && !preparing->HasFailed())
    co_await engine::NextFrame();
  if (preparing && preparing->HasFailed())
    platform::Log::Error("The video of " + reference->bundleKey +
                         " cannot play; the rest of its content is shown without it");
  if (loadingAnimation) loadingAnimation->SetBool(std::string(TRANSITION_ANIMATION_TRIGGER), false);
  while ((loadingAnimation && !FadeOutEnded()) || !doneMoving) co_await engine::NextFrame();

  // Set before the event is raised, so handlers that read doneAnimating find it true.
  // DisplayGameObject runs right after, while the loader itself goes 0.1 s later.
  doneAnimating = true;
  platform::Log::Info("Done Animating");
  OnAnimationFinished.Raise();
  ContentLoaded(true);
  DisplayGameObject();
}

// The caller must have tested loadingAnimation. A normalizedTime of 1 means the state has played
// through once.
bool ContentLoader::FadeOutEnded() const {
  const engine::AnimatorStateInfo state = loadingAnimation->GetCurrentAnimatorStateInfo(0);
  return state.IsName("FadeOut") && state.normalizedTime >= 1.f;
}

// Eases the loader towards a destination read anew each frame, so it can follow a moving target.
// The parameter `reference` is a transform and hides the member of that name.
engine::Routine ContentLoader::MoveImage(engine::Ref<engine::Transform> destination,
                                         engine::Ref<engine::Transform> reference) {
  double t = MOVE_SECONDS;
  doneMoving = false;
  // Frame durations rarely add up to the glide's length exactly in binary (60 steps of 1/60 s
  // fall a hair short of 1 s); without the tolerance such a glide runs one frame over.
  while (t > GLIDE_TOLERANCE_SECONDS && destination && reference) {
    t -= engine().time().deltaTime();
    const float u = static_cast<float>(1.0 - std::max(t, 0.0) / MOVE_SECONDS);
    // The weight applies to the gap left from the current position, not from the starting one.
    // Halfway, t is 2, u is 0.5 and w is 0.75, so that single frame closes three quarters of what
    // remains; at the end w reaches 1.
    const float w = u * (2 - u);
    const engine::Vector3 origin = reference->position();
    transform().SetPosition(origin + engine::Vector3::Lerp(transform().position() - origin,
                                                           destination->position() - origin, w));
    co_await engine::NextFrame();
  }
  // Reached as well when either transform goes away, so LoadCoroutine is not left waiting.
  doneMoving = true;
}

engine::Routine ContentLoader::DisableContentLoader(double time) {
  co_await engine::WaitForSeconds(time);
  const bool active = !contentLoaded;
  // The objects are gathered first and switched afterwards, so the tree does not change while it
  // is being walked.
  std::vector<engine::GameObject*> subtree;
  gameObject().VisitTree(false, [&](const engine::GameObject& o) {
    subtree.push_back(const_cast<engine::GameObject*>(&o));
    return true;
  });
  for (engine::GameObject* object : subtree) object->SetActive(active);
}

void ContentLoader::DisplayGameObject() {
  // Passes on the target's current state, so a target lost during the load is not reported as on.
  if (parentEventListener) parentEventListener->ContentOn(parentEventListener->On(), true);
}
