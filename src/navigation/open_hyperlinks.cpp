/*
 * Turns a touch on rich text into an action. Start caches the label, and OnPointerDown asks it for
 * the link under the touch and passes that link's id to OpenLink, or raises noLinkClicked. Ids
 * starting with "http" go to the URL opener, and the projects menu id clicks two buttons found by
 * object name. Other ids do nothing.
 */
#include "navigation/open_hyperlinks.h"

#include <string>
#include <string_view>

#include "content_store/records/scene_utilities.h"
#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/rich_text.h"
#include "platform/analytics/analytics.h"
#include "platform/log.h"
#include "platform/url/url_opener.h"

namespace {

using Orvanta::SceneManagement::SceneUtilities;

// Invokes the click event directly, so the button's listeners run without a touch. The name must
// match the scene object; a mismatch is only logged.
void ClickButtonOf(const engine::Engine& engine, std::string_view objectName) {
  engine::GameObject* object = engine.Find(objectName);
  engine::Button* button = object ? object->GetComponent<engine::Button>() : nullptr;
  if (!button) {
    platform::Log::Warning("No button named " + std::string(objectName) + " to open the link");
    return;
  }
  button->onClick.Invoke();
}

}  // namespace

void OpenHyperlinks::Start() {
  label_ = GetComponent<engine::RichText>();
  if (!label_) platform::Log::Error("OpenHyperlinks on " + name() + " needs a RichText");
}

void OpenHyperlinks::OnPointerDown(const engine::PointerEventData& eventData) {
  SceneUtilities::LogDebug("clicked");
  // A missing label counts as a miss, so label_ is set whenever the code below uses it.
  const int index = label_ ? label_->FindIntersectingLink(eventData.position) : -1;
  if (index < 0) {
    noLinkClicked.Invoke();
    return;
  }
  SceneUtilities::LogDebug("a link");
  OpenLink(label_->GetLinkInfo(index).id);
}

void OpenHyperlinks::OpenLink(const std::string& linkId) {
  if (linkId.starts_with("http")) {
    // Reported before the opener is looked up, so the event is sent even when none exists.
    if (platform::Analytics* analytics = engine().services().analytics)
      analytics->CustomEvent("open_website", {{"url", linkId}});
    if (platform::UrlOpener* opener = engine().services().urlOpener) {
      opener->Open(linkId);
    } else {
      platform::Log::Error("No URL opener to open " + linkId);
    }
    return;
  }
  constexpr std::string_view kMenu = "menu://";
  if (linkId.starts_with("menu") && linkId.starts_with(kMenu) &&
      linkId.substr(kMenu.size()) == PROJECTS_PANEL_LINK) {
    ClickButtonOf(engine(), "Menu Button");
    ClickButtonOf(engine(), "Other Projects Button");
  }
}
