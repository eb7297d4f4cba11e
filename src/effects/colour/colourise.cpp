/*
 * Writes palette colours into an object's components through reflection, without knowing their
 * classes. On waking it subscribes to the manager and, if its entry list is empty, fills it from
 * the components present; after that the manager's event runs ReColour. Each entry names a
 * component kind, and ReColour looks that kind up again on the object each time.
 */
#include "effects/colour/colourise.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/engine.h"
#include "engine/reflection/type_registry.h"
#include "platform/log.h"

namespace Mossgrove::Components::Colour {
namespace {

constexpr std::string_view kColourType = "Color";

const engine::TypeInfo* KindOf(const engine::Component& component) {
  return engine::TypeRegistry::Instance().FindFor(component);
}

// Null means the kind has no colour field, which SaveComponents takes as "not colourable".
const engine::FieldInfo* FirstColourField(const engine::TypeInfo& kind) {
  const auto fields = kind.FieldsOfType(kColourType);
  return fields.empty() ? nullptr : fields.front();
}

}  // namespace

ColourManager* Colourise::FindManager() const {
  const auto managers = engine().FindObjectsOfType<Colour::ColourManager>();
  if (managers.empty()) {
    platform::Log::Error("Please add one Colour Manager.");
    return nullptr;
  }
  if (managers.size() > 1) platform::Log::Warning("More than one Colour Manager detected.");
  return managers.front();
}

void Colourise::Awake() {
  Colour::ColourManager* manager = FindManager();
  if (!manager) return;
  ColourManager = manager;
  // The callback captures this object, so the id is kept for OnDestroy to end the subscription
  // before the object is gone.
  listener_ = manager->StartListening([this] { ReColour(); });
  if (ColouriseComponents.empty()) SaveComponents(ScanForComponents());
}

void Colourise::OnDestroy() {
  if (ColourManager) ColourManager->StopListening(listener_);
}

std::vector<engine::Component*> Colourise::ScanForComponents() {
  std::vector<engine::Component*> found;
  components.clear();
  for (const auto& component : gameObject().components()) {
    found.push_back(component.get());
    components.emplace_back(component.get());
  }
  return found;
}

// Merges instead of replacing: an entry whose name is already listed keeps its colour index, new
// names are appended, and names no longer found are dropped.
void Colourise::SaveComponents(const std::vector<engine::Component*>& comps) {
  const engine::TypeRegistry& registry = engine::TypeRegistry::Instance();
  std::vector<ColouriseComponent> fresh;
  for (const engine::Component* component : comps) {
    const engine::TypeInfo* kind = component ? KindOf(*component) : nullptr;
    // Passes over null components, kinds the registry does not know, and this class itself.
    if (!kind || kind->fullName() == kFullName) continue;
    // A kind "Image" with a field type named "Color" gets the key "Image.Color". Two such
    // components give two equal keys here, but the second is skipped below, so they share one
    // entry.
    if (const engine::FieldInfo* field = FirstColourField(*kind))
      fresh.emplace_back(kind->shortName() + "." + registry.TypeName(field->type()),
                         kind->fullName(), kind->shortName());
  }
  if (fresh.empty()) {
    ColouriseComponents.clear();
    return;
  }
  auto named = [](const std::vector<ColouriseComponent>& list, const std::string& name) {
    return std::any_of(list.begin(), list.end(),
                       [&](const ColouriseComponent& entry) { return entry.Name == name; });
  };
  for (const ColouriseComponent& entry : fresh) {
    if (named(ColouriseComponents, entry.Name)) continue;
    ColouriseComponents.push_back(entry);
    ReColour();
  }
  std::erase_if(ColouriseComponents,
                [&](const ColouriseComponent& entry) { return !named(fresh, entry.Name); });
}

void Colourise::ReColour() {
  Colour::ColourManager* manager = FindManager();
  if (!manager) return;
  if (manager->Palettes.empty()) {
    platform::Log::Error("Please add a Palette to Colour Manager.");
    return;
  }
  const Colour::Palette* palette = manager->SelectedPalette();
  // With no palette selected there is nothing to colour by.
  if (!palette) return;
  // Palette holds the name last applied; a different name marks the entries for colouring.
  if (palette->Name != Palette) {
    Palette = palette->Name;
    for (ColouriseComponent& entry : ColouriseComponents) entry.IsChanged = true;
  }
  const int count = static_cast<int>(palette->Colours.size());
  if (count == 0) return;
  for (ColouriseComponent& entry : ColouriseComponents) {
    if (!entry.IsChanged) continue;
    for (const auto& component : gameObject().components()) {
      const engine::TypeInfo* kind = KindOf(*component);
      if (!kind || kind->shortName() != entry.BaseName) continue;
      const engine::FieldInfo* field = FirstColourField(*kind);
      if (!field) break;
      // An index outside the palette becomes the last colour, and the entry keeps it: 5 with three
      // colours turns into 2.
      if (entry.ColourIndex < 0 || entry.ColourIndex >= count) entry.ColourIndex = count - 1;
      field->Set(*component,
                 engine::FieldValue(palette->Colours[static_cast<std::size_t>(entry.ColourIndex)]));
      // Only the first component of the kind is coloured.
      break;
    }
  }
}

}  // namespace Mossgrove::Components::Colour
