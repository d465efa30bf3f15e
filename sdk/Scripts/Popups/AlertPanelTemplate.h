#pragma once
// The alert panel's template, "Prefabs/Alert", as the editor laid it out: a screen-space canvas above every
// screen with the alert panel, and its panel (hidden until an alert shows): a dimmed backdrop that takes
// every tap, the window with the title and message, and the positive and negative buttons with their labels.
namespace VantorSDK::Scripts::Popups {

// Registers the template with the running engine (templates belong to one engine).
void RegisterAlertPanelTemplate();

} // namespace VantorSDK::Scripts::Popups
