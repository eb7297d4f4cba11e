/*
 * Tells the type registry the names under which the scene effects' components, fields and
 * operations can be reached. RegisterEffectsTypes hands one registry to three helpers, for
 * portals, chroma key and colours, and adds the two projection components itself. Colourise relies
 * on such entries, since it finds component kinds and their colour fields through the registry.
 */
#include "effects/effects_types.h"

#include "effects/chroma/chroma_feed_overlay.h"
#include "effects/chroma/chroma_key_setter.h"
#include "effects/colour/colour_manager.h"
#include "effects/colour/colourise.h"
#include "effects/colour/option_controller.h"
#include "effects/portals/portal_background_manager.h"
#include "effects/portals/portal_camera_manager.h"
#include "effects/portals/portal_content_planes.h"
#include "effects/portals/portal_manager.h"
#include "effects/portals/portal_manager_360.h"
#include "effects/portals/portal_switchers.h"
#include "effects/projection/projection_matrix.h"
#include "effects/projection/window_camera.h"
#include "engine/reflection/type_registry.h"

namespace {

// The compiler checks the member pointers but not the strings beside them. Renaming a member
// breaks the build until the pointer is updated, while its string can stay behind unnoticed, so
// change the two together or keep the string on purpose for whoever looks it up.
void RegisterPortalTypes(engine::TypeRegistry& r) {
  r.Register<PortalManager>("PortalManager")
      .Field("camPosInPortal", &PortalManager::camPosInPortal)
      .Field("isInside", &PortalManager::isInside)
      .Field("enteredPortal", &PortalManager::enteredPortal)
      .Field("isTransparent", &PortalManager::isTransparent)
      .Field("clipDistance", &PortalManager::clipDistance)
      .Field("isRoundPortal", &PortalManager::isRoundPortal)
      .Field("selfPatterns", &PortalManager::selfPatterns)
      .Field("PortalContent", &PortalManager::PortalContent)
      .Operation("OccludePortal", &PortalManager::OccludePortal)
      .Operation("ChangeToOpaque", &PortalManager::ChangeToOpaque)
      .Operation("ChangeToTransparent", &PortalManager::ChangeToTransparent);
  // Has isTouchingPortal and TwinPortal where PortalManager has enteredPortal and selfPatterns;
  // the other names are the same. The two lists are separate, so a field added to both classes has
  // to be added to both lists.
  r.Register<PortalManager360>("PortalManager360")
      .Field("camPosInPortal", &PortalManager360::camPosInPortal)
      .Field("isInside", &PortalManager360::isInside)
      .Field("isTouchingPortal", &PortalManager360::isTouchingPortal)
      .Field("isTransparent", &PortalManager360::isTransparent)
      .Field("clipDistance", &PortalManager360::clipDistance)
      .Field("isRoundPortal", &PortalManager360::isRoundPortal)
      .Field("PortalContent", &PortalManager360::PortalContent)
      .Field("TwinPortal", &PortalManager360::TwinPortal)
      .Operation("OccludePortal", &PortalManager360::OccludePortal)
      .Operation("ChangeToOpaque", &PortalManager360::ChangeToOpaque)
      .Operation("ChangeToTransparent", &PortalManager360::ChangeToTransparent);
  // The string repeats the class name letter for letter, and a lookup by name must use this same
  // spelling.
  r.Register<PortalContentOclussinPlanes>("PortalContentOclussinPlanes")
      .Field("PortalPlane", &PortalContentOclussinPlanes::PortalPlane);
  // Offers the same single field as the type above, so only the type name tells the two apart.
  r.Register<PortalContentSeparationPlanes>("PortalContentSeparationPlanes")
      .Field("PortalPlane", &PortalContentSeparationPlanes::PortalPlane);
  r.Register<Portal360Switcher>("Portal360Switcher")
      .Field("portals", &Portal360Switcher::portals)
      .Field("camPosInPortal", &Portal360Switcher::camPosInPortal);
  r.Register<DoubleSidedPortalSwitcher>("DoubleSidedPortalSwitcher")
      .Field("portals", &DoubleSidedPortalSwitcher::portals)
      .Field("camPosInPortal", &DoubleSidedPortalSwitcher::camPosInPortal);
  // The list is called "Portals360" here but "portals" in the two switchers above, so code that
  // goes by field name cannot treat the three alike.
  r.Register<DoubleSidedPortalSwitcher360>("DoubleSidedPortalSwitcher360")
      .Field("Portals360", &DoubleSidedPortalSwitcher360::Portals360)
      .Field("camPosInPortal", &DoubleSidedPortalSwitcher360::camPosInPortal);
  // PortalCamerasSwitch is registered as an operation, so it can be called by name as well as from
  // code.
  r.Register<PortalCameraManager>("PortalCameraManager")
      .Field("PortalCameras", &PortalCameraManager::PortalCameras)
      .Operation("PortalCamerasSwitch", &PortalCameraManager::PortalCamerasSwitch);
  // The title and the text have three parallel fields each, with the plain name, "Next" and
  // "Keys"; keep the two sets matched when changing one.
  r.Register<PortalBackgroundManager>("PortalBackgroundManager")
      .Field("portalBackgroundSphere", &PortalBackgroundManager::portalBackgroundSphere)
      .Field("transitionDuration", &PortalBackgroundManager::transitionDuration)
      .Field("portalBackgroundTex", &PortalBackgroundManager::portalBackgroundTex)
      .Field("portalTitle", &PortalBackgroundManager::portalTitle)
      .Field("portalTitleNext", &PortalBackgroundManager::portalTitleNext)
      .Field("portalTitleKeys", &PortalBackgroundManager::portalTitleKeys)
      .Field("portalText", &PortalBackgroundManager::portalText)
      .Field("portalTextNext", &PortalBackgroundManager::portalTextNext)
      .Field("portalTextKeys", &PortalBackgroundManager::portalTextKeys)
      .Operation("SwitchPortal", &PortalBackgroundManager::SwitchPortal);
}

// The enum is nested in ChromaKeySetter, so it is registered under a dotted name that includes the
// class.
void RegisterChromaTypes(engine::TypeRegistry& r) {
  using Settings = ChromaKeySetter::ChromaKeySettings;
  // Each value is paired with its own name; a value added to the enum needs a line here to be
  // known by name.
  r.RegisterEnum<Settings>("ChromaKeySetter.ChromaKeySettings",
                           {{"NoChromaKey", Settings::NoChromaKey},
                            {"OnlySetChromaKey", Settings::OnlySetChromaKey},
                            {"PortalChromaKey", Settings::PortalChromaKey}});
  // Registers operations only, so this entry makes none of the overlay's fields reachable by name.
  r.Register<ChromaFeedOverlay>("ChromaFeedOverlay")
      .Operation("ChromaKeyOff", &ChromaFeedOverlay::ChromaKeyOff)
      .Operation("UpdateChromaKeyOrientation", &ChromaFeedOverlay::UpdateChromaKeyOrientation);
  // "PortalChromaKey" is an operation here and also a value of the enum above; the two are
  // separate entries.
  r.Register<ChromaKeySetter>("ChromaKeySetter")
      .Field("chromaMaterial", &ChromaKeySetter::chromaMaterial)
      .Field("setOnStart", &ChromaKeySetter::setOnStart)
      .Field("setColorFromFeed", &ChromaKeySetter::setColorFromFeed)
      .Field("chromaKeySettings", &ChromaKeySetter::chromaKeySettings)
      .Operation("PortalChromaKey", &ChromaKeySetter::PortalChromaKey)
      .Operation("SetChromaKeyColorPick", &ChromaKeySetter::SetChromaKeyColorPick);
}

// These types live in a namespace, so they are given a full dotted name besides the short one.
// Colourise uses both: it matches components by short name and recognises itself by full name.
void RegisterColourTypes(engine::TypeRegistry& r) {
  namespace colour = Mossgrove::Components::Colour;
  // Palette and ColouriseComponent are plain structs, not components; they are the element types
  // of the vectors registered for ColourManager and Colourise below.
  r.RegisterStruct<colour::Palette>("Palette", "Mossgrove.Components.Colour.Palette")
      .Field("Name", &colour::Palette::Name)
      .Field("Selected", &colour::Palette::Selected)
      .Field("Colours", &colour::Palette::Colours);
  r.RegisterStruct<colour::ColouriseComponent>("ColouriseComponent",
                                               "Mossgrove.Components.Colour.ColouriseComponent")
      .Field("Name", &colour::ColouriseComponent::Name)
      .Field("FullName", &colour::ColouriseComponent::FullName)
      .Field("BaseName", &colour::ColouriseComponent::BaseName)
      .Field("PaletteColour", &colour::ColouriseComponent::PaletteColour)
      .Field("ColourIndex", &colour::ColouriseComponent::ColourIndex)
      .Field("IsChanged", &colour::ColouriseComponent::IsChanged);
  // SelectedPalette goes by the Selected flags, so writing SelectedPaletteIdx through the registry
  // does not change its answer. SelectPalette sets the flags and notifies the listeners.
  r.Register<colour::ColourManager>("ColourManager", "Mossgrove.Components.Colour.ColourManager")
      .Field("Persistent", &colour::ColourManager::Persistent)
      .Field("Palettes", &colour::ColourManager::Palettes)
      .Field("SelectedPaletteIdx", &colour::ColourManager::SelectedPaletteIdx)
      .Operation("SelectPalette", &colour::ColourManager::SelectPalette)
      .Operation("TriggerUpdate", &colour::ColourManager::TriggerUpdate);
  // The full name comes from the constant that SaveComponents compares against to leave Colourise
  // out of its own list, so the two cannot drift apart.
  r.Register<colour::Colourise>("Colourise", colour::Colourise::kFullName)
      .Field("Palette", &colour::Colourise::Palette)
      .Field("ColouriseComponents", &colour::Colourise::ColouriseComponents)
      .Operation("ReColour", &colour::Colourise::ReColour);
  // This class is outside the colour namespace, so it is registered with the one name.
  r.Register<OptionController>("OptionController")
      .Field("Blue", &OptionController::Blue)
      .Field("Red", &OptionController::Red)
      .Field("Green", &OptionController::Green)
      .Field("Yellow", &OptionController::Yellow)
      .Operation("OnOptionChanged", &OptionController::OnOptionChanged);
}

}  // namespace

// Has to run before Colourise scans an object, because components whose kind the registry cannot
// find get no entry and are not coloured.
void RegisterEffectsTypes(engine::TypeRegistry& registry) {
  RegisterPortalTypes(registry);
  RegisterChromaTypes(registry);
  RegisterColourTypes(registry);
  registry.Register<ProjectionMatrix>("ProjectionMatrix")
      .Field("projectionScreen", &ProjectionMatrix::projectionScreen)
      .Field("estimateViewFrustum", &ProjectionMatrix::estimateViewFrustum);
  registry.Register<WindowCamera>("WindowCamera")
      .Field("textureWidth", &WindowCamera::textureWidth);
}
