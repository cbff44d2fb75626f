#pragma once

namespace platform {

class ComponentRegistry;

// Canvas, RectTransform, Text, Image, Button, Toggle, Slider, with their authored fields.
void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace platform
