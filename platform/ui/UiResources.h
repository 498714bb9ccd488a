// The interface module's kinds for the resource service and its components for scene data.
#pragma once

namespace ff {

class ComponentRegistry;
class Resources;

// Sprites from ".png"; safe to call more than once.
void RegisterUiResources(Resources& resources);
// Canvas, RectTransform, Image, Text, Button, Slider and WorldLabel with their data fields; safe to
// call more than once.
void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace ff
