/*
 * Ties the names written in scene files to the widget classes, their fields and their enum values.
 * A single function holds these bindings: enum name tables first, then one chain of name and
 * member pairs per component type. Values are bound to plain members, so range checks stay with
 * the accessors that read them.
 */
#include "platform/ui/ui_components.h"

#include "platform/scene/registry.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/widgets.h"

namespace platform {

// Image and Slider name this function as a friend, which is what lets it reach fillAmount_ and
// value_; a changed signature has to be repeated in both classes.
void RegisterUiComponents(ComponentRegistry& registry) {
  RegisterEnumNames<TextAnchor>({{"UpperLeft", TextAnchor::UpperLeft},
                                 {"UpperCenter", TextAnchor::UpperCenter},
                                 {"UpperRight", TextAnchor::UpperRight},
                                 {"MiddleLeft", TextAnchor::MiddleLeft},
                                 {"MiddleCenter", TextAnchor::MiddleCenter},
                                 {"MiddleRight", TextAnchor::MiddleRight},
                                 {"LowerLeft", TextAnchor::LowerLeft},
                                 {"LowerCenter", TextAnchor::LowerCenter},
                                 {"LowerRight", TextAnchor::LowerRight}});
  RegisterEnumNames<ImageType>(
      {{"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced}, {"Tiled", ImageType::Tiled}, {"Filled", ImageType::Filled}});
  RegisterEnumNames<FillMethod>({{"Horizontal", FillMethod::Horizontal},
                                 {"Vertical", FillMethod::Vertical},
                                 {"Radial90", FillMethod::Radial90},
                                 {"Radial180", FillMethod::Radial180},
                                 {"Radial360", FillMethod::Radial360}});

  // Values are stored as authored and checked in Canvas::ScaleFor. With reference 1920x1080 and
  // match 0.5, a 3840x1080 screen gives sqrt(2) * 1, about 1.41 pixels per unit.
  registry.Register<Canvas>("Canvas")
      .Field("referenceResolution", &Canvas::referenceResolution)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .Field("scaleFactor", &Canvas::scaleFactor)
      .Field("sortingOrder", &Canvas::sortingOrder);
  registry.Register<RectTransform>("RectTransform")
      .Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("anchoredPosition", &RectTransform::anchoredPosition)
      .Field("sizeDelta", &RectTransform::sizeDelta);
  registry.Register<Text>("Text")
      .Field("color", &Text::color)
      .Field("raycastTarget", &Text::raycastTarget)
      .Field("text", &Text::text)
      .Field("fontSize", &Text::fontSize)
      .Field("alignment", &Text::alignment);
  // The fields inherited from Graphic are listed here and again for Text. fillAmount binds to the
  // raw member, so an authored 1.7 is clamped by fillAmount(), which returns 1.
  registry.Register<Image>("Image")
      .Field("color", &Image::color)
      .Field("raycastTarget", &Image::raycastTarget)
      .Field("sprite", &Image::sprite)
      .Field("imageType", &Image::type)  // "type" names the component in a scene file
      .Field("fillMethod", &Image::fillMethod)
      .Field("fillOrigin", &Image::fillOrigin)
      .Field("fillClockwise", &Image::fillClockwise)
      .Field("fillAmount", &Image::fillAmount_)
      .Field("keepAspect", &Image::keepAspect)
      .Field("missingText", &Image::missingText)
      .Field("backdrop", &Image::backdrop);
  // Events are authored as their list of calls; listeners added by code are not part of the field.
  registry.Register<Button>("Button").Field("interactable", &Button::interactable).Field("onClick", &Button::onClick);
  registry.Register<Toggle>("Toggle")
      .Field("interactable", &Toggle::interactable)
      .Field("isOn", &Toggle::isOn)
      .Field("onValueChanged", &Toggle::onValueChanged);
  // The raw value_ is bound and value() constrains it on reading, so it need not fit the range
  // yet: 5 in a 0..1 slider reads as 1.
  registry.Register<Slider>("Slider")
      .Field("interactable", &Slider::interactable)
      .Field("minValue", &Slider::minValue)
      .Field("maxValue", &Slider::maxValue)
      .Field("wholeNumbers", &Slider::wholeNumbers)
      .Field("value", &Slider::value_)
      .Field("onValueChanged", &Slider::onValueChanged);
}

}  // namespace platform
