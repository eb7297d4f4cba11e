/*
 * Shows the localized text of `key` on the text components of its object. Start, the manager's
 * reloadText event and the ReloadText forms all lead to LoadText, which waits until the manager is
 * ready, looks the key up and fills the placeholders with text0 to text3. UseText bypasses key and
 * lookup and writes the given string directly.
 */
#include "localization/localized_text.h"

#include <algorithm>
#include <array>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "engine/ui/text_mesh_3d.h"
#include "localization/composite_format.h"
#include "localization/language_files.h"
#include "localization/localization_manager.h"
#include "platform/ascii_case.h"
#include "platform/log.h"

namespace {
constexpr std::string_view kNoTextKind =
    "LocalizedText module cannot find Text or TextMesh component.";
}

// Writes to every kind present, not just the first, and returns false only if the object has none
// of the three.
template <class Write>
bool LocalizedText::ForEachTextKind(Write&& write) {
  auto* plain = GetComponent<engine::Text>();
  auto* mesh = GetComponent<engine::TextMesh3D>();
  auto* rich = GetComponent<engine::RichText>();
  if (plain) write(*plain);
  if (mesh) write(*mesh);
  if (rich) write(*rich);
  return plain || mesh || rich;
}

void LocalizedText::Start() {
  LocalizationManager* manager = LocalizationManager::instance;
  if (!manager) {
    SetEnabled(false);
    return;
  }
  ReloadText(text0, text1, text2, text3);
  manager->reloadText.Add(this, &LocalizedText::ReloadText);
  // Set only after subscribing, so OnDestroy has nothing to remove when Start found no manager.
  subscribedTo_ = manager;
}

void LocalizedText::OnDestroy() {
  if (LocalizationManager* manager = subscribedTo_.get())
    manager->reloadText.Remove(this, &LocalizedText::ReloadText);
}

void LocalizedText::ReloadText() {
  // On an inactive object no routine starts; the stored key and arguments are used by the next
  // reload while it is active.
  if (gameObject().activeInHierarchy()) StartCoroutine(LoadText(text0, text1, text2, text3));
}

// The longer forms each store their last argument and pass the rest down to this one, so all
// fields are set before the single routine starts. Arguments not given keep their values:
// ReloadText("5") changes only text0.
void LocalizedText::ReloadText(std::string t0) {
  text0 = std::move(t0);
  ReloadText();
}

void LocalizedText::ReloadText(std::string t0, std::string t1) {
  text1 = std::move(t1);
  ReloadText(std::move(t0));
}

void LocalizedText::ReloadText(std::string t0, std::string t1, std::string t2) {
  text2 = std::move(t2);
  ReloadText(std::move(t0), std::move(t1));
}

void LocalizedText::ReloadText(std::string t0, std::string t1, std::string t2, std::string t3) {
  text3 = std::move(t3);
  ReloadText(std::move(t0), std::move(t1), std::move(t2));
}

void LocalizedText::ChangeKeyAndReload(std::string newKey) {
  key = std::move(newKey);
  ReloadText();
}

void LocalizedText::UseText(std::string s) {
  if (!ForEachTextKind([&](auto& text) { text.SetText(s); })) platform::Log::Warning(kNoTextKind);
}

engine::Routine LocalizedText::LoadText(std::string t0, std::string t1, std::string t2,
                                        std::string t3) {
  if (key == DO_NOT_CHECK_KEY) co_return;
  // The instance is read anew each frame because the manager can go away during the wait; the
  // routine then ends without touching the text.
  while (LocalizationManager::instance && !LocalizationManager::instance->GetIsReady())
    co_await engine::NextFrame();
  const LocalizationManager* manager = LocalizationManager::instance;
  if (!manager) co_return;
  const std::array<std::string, 4> arguments{std::move(t0), std::move(t1), std::move(t2),
                                             std::move(t3)};
  const bool anyKind = ForEachTextKind([&](auto& text) {
    const auto value = manager->GetLocalizedValue(key);
    if (!value) return;  // the manager has said why
    if (auto formatted = FormatComposite(*value, arguments)) {
      text.SetText(std::move(*formatted));
    } else {
      platform::Log::Warning("The text of key " + key + " is not a valid format string: " + *value);
    }
  });
  if (!anyKind) platform::Log::Warning(kNoTextKind);
}

void LocalizedText::Reset() {
  if (const auto* rich = GetComponent<engine::RichText>()) {
    renameTextKey(*rich);
  } else if (const auto* plain = GetComponent<engine::Text>()) {
    renameTextKey(*plain);
  } else if (const auto* mesh = GetComponent<engine::TextMesh3D>()) {
    renameTextKey(*mesh);
  }
}

void LocalizedText::renameTextKey(const engine::Component& text) {
  engine::GameObject& textObject = text.gameObject();
  // Under a button named "Start Game" the object becomes "TextOf Start Game" and the key
  // "textof_start_game". Without a button as parent the object keeps its name and only the key is
  // derived.
  if (const engine::GameObject* parent = textObject.parent();
      parent && parent->GetComponent<engine::Button>())
    textObject.SetName("TextOf " + parent->name());
  key = platform::AsciiLower(textObject.name());
  std::ranges::replace(key, ' ', '_');
}
