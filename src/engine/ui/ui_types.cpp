/*
 * Describes the interface components to a TypeRegistry, tying text names to C++ types and their
 * members. Each registration gives a short name and an identifier prefixed with "engine.", then
 * binds members either as fields, by member pointer, or as properties, by a getter and setter
 * pair; operations bind a method under a name. RegisterUiTypes is the one entry point: it
 * registers the enums first, then the transform and canvas types, then hands over to the helpers
 * for layout, graphics and controls. Within each helper a base type is registered before the types
 * that name it as their base. No state is kept here; everything goes into the registry passed in.
 */
#include "engine/ui/ui_types.h"

#include "engine/reflection/type_registry.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/aspect_ratio_fitter.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/text_mesh_3d.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"

namespace engine {
namespace {

// Pairs each text name with its enumerator explicitly, so reordering the enumerators in their
// headers leaves these names correct. An enumerator added there has no name in the registry until
// it gets an entry here. Renaming a string changes the name the registry knows, even when the C++
// side stays the same.
void RegisterEnums(TypeRegistry& r) {
  r.RegisterEnum<RenderMode>("RenderMode",
                             {{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
                              {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera},
                              {"WorldSpace", RenderMode::WorldSpace}},
                             "engine.RenderMode");
  r.RegisterEnum<ScaleMode>("ScaleMode",
                            {{"ConstantPixelSize", ScaleMode::ConstantPixelSize},
                             {"ScaleWithScreenSize", ScaleMode::ScaleWithScreenSize}},
                            "engine.ScaleMode");
  // Nine anchors, listed row by row from the upper left to the lower right. TextMesh3D's alignment
  // has this type and starts at MiddleCenter.
  r.RegisterEnum<TextAnchor>("TextAnchor",
                             {{"UpperLeft", TextAnchor::UpperLeft},
                              {"UpperCenter", TextAnchor::UpperCenter},
                              {"UpperRight", TextAnchor::UpperRight},
                              {"MiddleLeft", TextAnchor::MiddleLeft},
                              {"MiddleCenter", TextAnchor::MiddleCenter},
                              {"MiddleRight", TextAnchor::MiddleRight},
                              {"LowerLeft", TextAnchor::LowerLeft},
                              {"LowerCenter", TextAnchor::LowerCenter},
                              {"LowerRight", TextAnchor::LowerRight}},
                             "engine.TextAnchor");
  r.RegisterEnum<VerticalOverflow>(
      "VerticalOverflow",
      {{"Overflow", VerticalOverflow::Overflow}, {"Truncate", VerticalOverflow::Truncate}},
      "engine.VerticalOverflow");
  r.RegisterEnum<ImageType>("ImageType",
                            {{"Simple", ImageType::Simple},
                             {"Sliced", ImageType::Sliced},
                             {"Tiled", ImageType::Tiled},
                             {"Filled", ImageType::Filled}},
                            "engine.ImageType");
  r.RegisterEnum<FillMethod>("FillMethod",
                             {{"Horizontal", FillMethod::Horizontal},
                              {"Vertical", FillMethod::Vertical},
                              {"Radial90", FillMethod::Radial90},
                              {"Radial180", FillMethod::Radial180},
                              {"Radial360", FillMethod::Radial360}},
                             "engine.FillMethod");
  r.RegisterEnum<FitMode>("FitMode",
                          {{"Unconstrained", FitMode::Unconstrained},
                           {"MinSize", FitMode::MinSize},
                           {"PreferredSize", FitMode::PreferredSize}},
                          "engine.FitMode");
  r.RegisterEnum<AspectMode>("AspectMode",
                             {{"None", AspectMode::None},
                              {"WidthControlsHeight", AspectMode::WidthControlsHeight},
                              {"HeightControlsWidth", AspectMode::HeightControlsWidth},
                              {"FitInParent", AspectMode::FitInParent},
                              {"EnvelopeParent", AspectMode::EnvelopeParent}},
                             "engine.AspectMode");
}

// The component members bound here all go through getter and setter pairs, so a write by name runs
// the same setter code as a write from C++. Binding one as a plain field instead would skip
// whatever its setter does besides storing the value.
void RegisterLayout(TypeRegistry& r) {
  // A value type, registered through RegisterStruct rather than Register, with its four edges
  // bound directly as fields. No setter runs when a single edge is written.
  r.RegisterStruct<RectOffset>("RectOffset", "engine.RectOffset")
      .Field("left", &RectOffset::left)
      .Field("right", &RectOffset::right)
      .Field("top", &RectOffset::top)
      .Field("bottom", &RectOffset::bottom);
  r.Register<LayoutElement>("LayoutElement", "engine.LayoutElement")
      .Property("ignoreLayout", &LayoutElement::ignoreLayout, &LayoutElement::SetIgnoreLayout)
      .Property("minWidth", &LayoutElement::minWidth, &LayoutElement::SetMinWidth)
      .Property("minHeight", &LayoutElement::minHeight, &LayoutElement::SetMinHeight)
      .Property("preferredWidth", &LayoutElement::preferredWidth, &LayoutElement::SetPreferredWidth)
      .Property("preferredHeight", &LayoutElement::preferredHeight,
                &LayoutElement::SetPreferredHeight)
      .Property("flexibleWidth", &LayoutElement::flexibleWidth, &LayoutElement::SetFlexibleWidth)
      .Property("flexibleHeight", &LayoutElement::flexibleHeight, &LayoutElement::SetFlexibleHeight)
      .Property("layoutPriority", &LayoutElement::layoutPriority,
                &LayoutElement::SetLayoutPriority);
  // Carries the settings that the row and column groups below have in common, so a setting shared
  // by both belongs here and needs binding only once.
  r.Register<LayoutGroup>("LayoutGroup", "engine.LayoutGroup")
      .Property("padding", &LayoutGroup::padding, &LayoutGroup::SetPadding)
      .Property("childAlignment", &LayoutGroup::childAlignment, &LayoutGroup::SetChildAlignment)
      .Property("spacing", &LayoutGroup::spacing, &LayoutGroup::SetSpacing)
      .Property("childControlWidth", &LayoutGroup::childControlWidth,
                &LayoutGroup::SetChildControlWidth)
      .Property("childControlHeight", &LayoutGroup::childControlHeight,
                &LayoutGroup::SetChildControlHeight)
      .Property("childForceExpandWidth", &LayoutGroup::childForceExpandWidth,
                &LayoutGroup::SetChildForceExpandWidth)
      .Property("childForceExpandHeight", &LayoutGroup::childForceExpandHeight,
                &LayoutGroup::SetChildForceExpandHeight);
  // The second template argument names LayoutGroup as the base. Neither the horizontal nor the
  // vertical group binds members of its own; a setting meant for just one of them would be chained
  // onto its own registration.
  r.Register<HorizontalLayoutGroup, LayoutGroup>("HorizontalLayoutGroup",
                                                 "engine.HorizontalLayoutGroup");
  r.Register<VerticalLayoutGroup, LayoutGroup>("VerticalLayoutGroup", "engine.VerticalLayoutGroup");
  r.Register<ContentSizeFitter>("ContentSizeFitter", "engine.ContentSizeFitter")
      .Property("horizontalFit", &ContentSizeFitter::horizontalFit,
                &ContentSizeFitter::SetHorizontalFit)
      .Property("verticalFit", &ContentSizeFitter::verticalFit, &ContentSizeFitter::SetVerticalFit);
  r.Register<AspectRatioFitter>("AspectRatioFitter", "engine.AspectRatioFitter")
      .Property("aspectMode", &AspectRatioFitter::aspectMode, &AspectRatioFitter::SetAspectMode)
      .Property("aspectRatio", &AspectRatioFitter::aspectRatio, &AspectRatioFitter::SetAspectRatio);
}

void RegisterGraphics(TypeRegistry& r) {
  // Base registration for Image, RawImage and TextGraphic. Both members are plain fields, so
  // writing them by name runs no setter.
  r.Register<Graphic>("Graphic", "engine.Graphic")
      .Field("color", &Graphic::color)
      .Field("raycastTarget", &Graphic::raycastTarget);
  // The sprite and the fill amount go through setters, while the remaining members are written
  // directly. SetFillAmount is bound twice on purpose: as the setter behind the fillAmount
  // property, and as an operation that can be invoked under its own name.
  r.Register<Image, Graphic>("Image", "engine.Image")
      .Property("sprite", &Image::sprite, &Image::SetSprite)
      .Field("type", &Image::type)
      .Property("fillAmount", &Image::fillAmount, &Image::SetFillAmount)
      .Field("fillMethod", &Image::fillMethod)
      .Field("fillOrigin", &Image::fillOrigin)
      .Field("fillClockwise", &Image::fillClockwise)
      .Field("preserveAspect", &Image::preserveAspect)
      .Field("cornerRadius", &Image::cornerRadius)
      .Operation("SetFillAmount", &Image::SetFillAmount);
  r.Register<RawImage, Graphic>("RawImage", "engine.RawImage")
      .Field("texture", &RawImage::texture)
      .Field("uvRect", &RawImage::uvRect);
  // Only the font is a plain field; the text and the settings that shape it go through setters.
  // SetText serves both as the property's setter and as an operation, so both routes end in the
  // same code.
  r.Register<TextGraphic, Graphic>("TextGraphic", "engine.TextGraphic")
      .Field("font", &TextGraphic::font)
      .Property("text", &TextGraphic::text, &TextGraphic::SetText)
      .Property("fontSize", &TextGraphic::fontSize, &TextGraphic::SetFontSize)
      .Property("alignment", &TextGraphic::alignment, &TextGraphic::SetAlignment)
      .Property("lineSpacing", &TextGraphic::lineSpacing, &TextGraphic::SetLineSpacing)
      .Property("wordWrap", &TextGraphic::wordWrap, &TextGraphic::SetWordWrap)
      .Property("bestFit", &TextGraphic::bestFit, &TextGraphic::SetBestFit)
      .Property("minFontSize", &TextGraphic::minFontSize, &TextGraphic::SetMinFontSize)
      .Property("maxFontSize", &TextGraphic::maxFontSize, &TextGraphic::SetMaxFontSize)
      .Property("verticalOverflow", &TextGraphic::verticalOverflow,
                &TextGraphic::SetVerticalOverflow)
      .Property("directionalAlignment", &TextGraphic::directionalAlignment,
                &TextGraphic::SetDirectionalAlignment)
      .Operation("SetText", &TextGraphic::SetText);
  // Text and RichText bind nothing beyond TextGraphic's members. They still need separate
  // registrations, because each is known under its own name and identifier.
  r.Register<Text, TextGraphic>("Text", "engine.Text");
  r.Register<RichText, TextGraphic>("RichText", "engine.RichText");
  // Has no Graphic base, since the class derives straight from Component, so its color is bound
  // here instead of being inherited. The text is private and goes through SetText; the other
  // members are public and written directly.
  r.Register<TextMesh3D>("TextMesh3D", "engine.TextMesh3D")
      .Property("text", &TextMesh3D::text, &TextMesh3D::SetText)
      .Field("fontSize", &TextMesh3D::fontSize)
      .Field("color", &TextMesh3D::color)
      .Field("alignment", &TextMesh3D::alignment)
      .Operation("SetText", &TextMesh3D::SetText);
}

void RegisterControls(TypeRegistry& r) {
  // Binds interactable once for Button, Slider and Toggle, which name Selectable as their base
  // below.
  r.Register<Selectable>("Selectable", "engine.Selectable")
      .Field("interactable", &Selectable::interactable);
  r.Register<Button, Selectable>("Button", "engine.Button")
      .Field("onClick", &Button::onClick)
      .Operation("Click", &Button::Click);
  // The two bounds and the whole-number switch go through setters just like the value itself, and
  // only fillRect is written directly. SetValue doubles as an operation.
  r.Register<Slider, Selectable>("Slider", "engine.Slider")
      .Property("minValue", &Slider::minValue, &Slider::SetMinValue)
      .Property("maxValue", &Slider::maxValue, &Slider::SetMaxValue)
      .Property("wholeNumbers", &Slider::wholeNumbers, &Slider::SetWholeNumbers)
      .Property("value", &Slider::value, &Slider::SetValue)
      .Field("fillRect", &Slider::fillRect)
      .Operation("SetValue", &Slider::SetValue);
  // Writing allowSwitchOff only stores the flag and changes no toggle by itself. Switching the
  // whole group off is a separate operation.
  r.Register<ToggleGroup>("ToggleGroup", "engine.ToggleGroup")
      .Field("allowSwitchOff", &ToggleGroup::allowSwitchOff)
      .Operation("SetAllTogglesOff", &ToggleGroup::SetAllTogglesOff);
  // The name "onValueChanged" is bound to onValueChangedCalls, the scene-composed SceneEvent, and
  // not to the Event<bool> member that has that very name in C++. Both the isOn property and the
  // operation use SetIsOn rather than SetIsOnWithoutNotify.
  r.Register<Toggle, Selectable>("Toggle", "engine.Toggle")
      .Property("group", &Toggle::group, &Toggle::SetGroup)
      .Property("isOn", &Toggle::isOn, &Toggle::SetIsOn)
      .Field("onValueChanged", &Toggle::onValueChangedCalls)
      .Operation("SetIsOn", &Toggle::SetIsOn);
}

}  // namespace

// A new interface type has to be added here or in one of the helpers to be known to the registry.
// Put it after the base type it names, as the existing entries do.
void RegisterUiTypes(TypeRegistry& r) {
  RegisterEnums(r);
  // All five members go through setters, so changing an anchor, the pivot, the size or the
  // position by name takes the same path as a call from C++.
  r.Register<RectTransform>("RectTransform", "engine.RectTransform")
      .Property("anchorMin", &RectTransform::anchorMin, &RectTransform::SetAnchorMin)
      .Property("anchorMax", &RectTransform::anchorMax, &RectTransform::SetAnchorMax)
      .Property("pivot", &RectTransform::pivot, &RectTransform::SetPivot)
      .Property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::SetSizeDelta)
      .Property("anchoredPosition", &RectTransform::anchoredPosition,
                &RectTransform::SetAnchoredPosition);
  // The scale factor goes through its setter, whereas the render mode and sorting order are stored
  // directly.
  r.Register<Canvas>("Canvas", "engine.Canvas")
      .Field("renderMode", &Canvas::renderMode)
      .Field("sortingOrder", &Canvas::sortingOrder)
      .Property("scaleFactor", &Canvas::scaleFactor, &Canvas::SetScaleFactor);
  // This scaleFactor is the scaler's own plain field, distinct from the Canvas property of the
  // same name above. Writing one by name does not by itself write the other.
  r.Register<CanvasScaler>("CanvasScaler", "engine.CanvasScaler")
      .Field("uiScaleMode", &CanvasScaler::uiScaleMode)
      .Field("scaleFactor", &CanvasScaler::scaleFactor)
      .Field("referenceResolution", &CanvasScaler::referenceResolution)
      .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
  // Has no members to bind, but the registration still makes the type known by name.
  r.Register<RectMask2D>("RectMask2D", "engine.RectMask2D");
  // Alpha goes through SetAlpha, which is also offered as an operation; the three switches are
  // stored directly with no setter.
  r.Register<CanvasGroup>("CanvasGroup", "engine.CanvasGroup")
      .Property("alpha", &CanvasGroup::alpha, &CanvasGroup::SetAlpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups)
      .Operation("SetAlpha", &CanvasGroup::SetAlpha);
  RegisterLayout(r);
  RegisterGraphics(r);
  RegisterControls(r);
}

}  // namespace engine
