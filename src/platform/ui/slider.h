#pragma once

#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace platform {

class ComponentRegistry;

// A slider between minValue and maxValue (either may be the larger one). The value always reads
// inside the range, rounded to a whole number when wholeNumbers is set, also when the range
// changes after the value was set.
class Slider : public Selectable {
 public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  UiEvent<float> onValueChanged;

  float value() const { return Constrain(value_); }
  // Sets the value by code; listeners hear of a change only. NaN is refused (no change).
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  // 0 at minValue, 1 at maxValue.
  float normalizedValue() const;
  void SetNormalizedValue(float t);

  // The player moves the slider: as SetValue, but only while it is usable. False when not.
  bool Drag(float value);

  float Constrain(float value) const;

 private:
  friend void RegisterUiComponents(ComponentRegistry& registry);
  float value_ = 0.0f;
};

}  // namespace platform
