/*
 * Moves a portal sphere to its next panorama with two coroutines, one blending the sphere's
 * textures and one cross-fading the captions. Start fills both texture slots when at least two
 * panoramas exist, and hides the incoming captions. SwitchPortal checks its inputs and starts the
 * texture routine first, because that routine advances the index from which the text routine picks
 * its keys. The texture routine also sets and clears the transitioning flag, which turns away
 * further requests during a fade.
 */
#include "effects/portals/portal_background_manager.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/engine.h"
#include "platform/log.h"

namespace {

constexpr const char* kMainTex = "_MainTex";
constexpr const char* kSecondTex = "_SecondTex";
constexpr const char* kBlend = "_Blend";

engine::Ref<engine::TextMesh3D> LabelOf(const engine::Ref<LocalizedText>& text) {
  return text ? engine::Ref<engine::TextMesh3D>(text->GetComponent<engine::TextMesh3D>()) : nullptr;
}

void SetAlpha(const engine::Ref<engine::TextMesh3D>& label, float alpha) {
  if (label) label->color.a = alpha;
}

}  // namespace

std::shared_ptr<engine::Material> PortalBackgroundManager::SphereMaterial() const {
  return portalBackgroundSphere ? portalBackgroundSphere->sharedMaterial() : nullptr;
}

void PortalBackgroundManager::Start() {
  if (const auto material = SphereMaterial(); material && portalBackgroundTex.size() >= 2) {
    material->SetTexture(kMainTex, portalBackgroundTex[0]);
    material->SetTexture(kSecondTex, portalBackgroundTex[1]);
    material->SetFloat(kBlend, 0.f);
  }
  portalTitleR = LabelOf(portalTitle);
  portalTitleNextR = LabelOf(portalTitleNext);
  portalTextR = LabelOf(portalText);
  portalTextNextR = LabelOf(portalTextNext);
  transitioning = false;
  SetAlpha(portalTitleNextR, 0.f);
  SetAlpha(portalTextNextR, 0.f);
}

void PortalBackgroundManager::SwitchPortal() {
  if (portalBackgroundTex.size() < 2)
    return platform::Log::Warning("No portal material assigned or only one is assigned");
  if (!portalBackgroundSphere)
    return platform::Log::Error("Portal background sphere has not been assigned.");
  const auto material = SphereMaterial();
  if (!material || material->GetPropertyType(kSecondTex) != engine::MaterialPropertyType::Texture)
    return platform::Log::Warning("Shader doesn't contain _SecondTex. Wrong shader used?");
  if (transitioning) return;
  StartCoroutine(TextureTransition(transitionDuration));
  StartCoroutine(TextTransition(transitionDuration));
}

engine::Routine PortalBackgroundManager::TextureTransition(float duration) {
  transitioning = true;
  index = (index + 1) % static_cast<int>(portalBackgroundTex.size());
  float journey = 0;
  const auto material = SphereMaterial();
  blend = material->GetFloat(kBlend);
  // The slots take turns, so the visible one is not overwritten. With three panoramas, the first
  // switch loads number 1 into the second slot and fades 0 to 1; the next loads number 2 into the
  // main slot and fades 1 to 0.
  reverse = blend > 0;
  material->SetTexture(reverse ? kMainTex : kSecondTex,
                       portalBackgroundTex[static_cast<std::size_t>(index)]);
  // For a positive duration the loop ends only after a step past it, where the clamp gives t = 1.
  // Blend thus lands on exactly 1 or 0, which the next switch needs to tell the direction.
  while (journey <= duration) {
    journey += static_cast<float>(engine().time().deltaTime());
    const float t = std::clamp(journey / duration, 0.f, 1.f);
    material->SetFloat(kBlend, reverse ? 1.f - t : t);
    co_await engine::NextFrame();
  }
  transitioning = false;
}

engine::Routine PortalBackgroundManager::TextTransition(float duration) {
  float remaining = duration;
  const auto keyAt = [this](const std::vector<std::string>& keys) {
    // A key list shorter than the panorama list gives an empty key instead of an out-of-range
    // read.
    return static_cast<std::size_t>(index) < keys.size() ? keys[static_cast<std::size_t>(index)]
                                                         : std::string();
  };
  if (portalTextNext) portalTextNext->ChangeKeyAndReload(keyAt(portalTextKeys));
  if (portalTitleNext) portalTitleNext->ChangeKeyAndReload(keyAt(portalTitleKeys));
  while (remaining > 0) {
    // The two alphas add up to 1: with duration 2 and 1.5 left, outgoing is 0.75 and incoming
    // 0.25. A zero duration skips the loop, so nothing is divided by it.
    const float outgoing = remaining / duration;
    const float incoming = (duration - remaining) / duration;
    SetAlpha(portalTitleR, outgoing);
    SetAlpha(portalTextR, outgoing);
    SetAlpha(portalTitleNextR, incoming);
    SetAlpha(portalTextNextR, incoming);
    remaining -= static_cast<float>(engine().time().deltaTime());
    co_await engine::NextFrame();
  }
  // The main captions take over the new keys before their alpha returns to 1, so the old text does
  // not reappear.
  if (portalText && portalTextNext) portalText->ChangeKeyAndReload(portalTextNext->key);
  if (portalTitle && portalTitleNext) portalTitle->ChangeKeyAndReload(portalTitleNext->key);
  SetAlpha(portalTitleR, 1.f);
  SetAlpha(portalTextR, 1.f);
  SetAlpha(portalTitleNextR, 0.f);
  SetAlpha(portalTextNextR, 0.f);
}
