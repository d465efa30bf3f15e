#pragma once
// The overlay templates the configuration assets hand out: "Overlays/Blocking Overlay" (a full-screen
// input blocker with a spinner), "Overlays/Blurred Blocking Overlay" (the same over a blurred
// background) and "Overlays/Loading Overlay" (the loading overlay screens wrap a step in).
namespace VantorSDK::Scripts::UI {

inline constexpr const char* kBlockingOverlayTemplate = "Overlays/Blocking Overlay";
inline constexpr const char* kBlurredBlockingOverlayTemplate = "Overlays/Blurred Blocking Overlay";
inline constexpr const char* kLoadingOverlayTemplate = "Overlays/Loading Overlay";

// Registers the templates with the running engine (templates belong to one engine).
void RegisterOverlayTemplates();

} // namespace VantorSDK::Scripts::UI
