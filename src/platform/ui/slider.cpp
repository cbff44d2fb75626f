/*
 * Keeps a slider's value inside its range and tells listeners when the value that can be read
 * changes. Drag, SetNormalizedValue and SetValue form one path to the event; every setter stores
 * through Constrain, and value() constrains again on reading.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/log/log.h"

namespace platform {

float Slider::Constrain(float v) const {
  const float lo = std::min(minValue, maxValue);
  const float hi = std::max(minValue, maxValue);
  if (std::isnan(v)) v = lo;
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) {
    // Rounding must not leave a range whose ends are not whole; a range without a whole number
    // in it keeps the plain value.
    float r = std::round(v);
    // Range 0.4 to 2.4: 0.4 rounds to 0, below the range, and becomes 1. Range 0.2 to 0.8: 0.3
    // goes to 0, then 1, then 0, and stays 0.3.
    if (r < lo) r = std::ceil(lo);
    if (r > hi) r = std::floor(hi);
    if (r >= lo && r <= hi) v = r;
  }
  return v;
}

void Slider::SetValue(float v) {
  if (std::isnan(v)) {
    log::Diag("slider '" + Describe() + "': NaN refused");
    return;
  }
  const float before = value();
  value_ = Constrain(v);
  if (value() != before) onValueChanged.Invoke(Describe(), value());
}

void Slider::SetValueWithoutNotify(float v) {
  if (!std::isnan(v)) value_ = Constrain(v);
}

float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0.0f;
  return (value() - minValue) / (maxValue - minValue);
}

void Slider::SetNormalizedValue(float t) {
  if (std::isnan(t)) return;
  SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f));
}

bool Slider::Drag(float v) {
  if (!IsUsable()) {
    log::Diag("slider '" + Describe() + "' " + WhyNotUsable() + "; the change is ignored");
    return false;
  }
  SetValue(v);
  return true;
}

}  // namespace platform
