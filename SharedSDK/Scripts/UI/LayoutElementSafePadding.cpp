/*
 * Works out the minimum height anew on each call, so it follows the current screen and safe area.
 */
#include "SharedSDK/Scripts/UI/LayoutElementSafePadding.h"

#include "engine/Application.h"
#include "engine/Screen.h"

namespace SharedSDK::Scripts::UI {

float LayoutElementSafePadding::minHeight() const {
    float configured = configuredMinHeight();
    if (engine::Application::isEditor() && !engine::Application::isPlaying()) return configured;
    engine::Rect safe = engine::Screen::safeArea();
    float height = configured;
    // With a screen height of 2000 and a safe area at y 60 of height 1840, the top adds 100 and
    // the bottom 60.
    if (int(paddingType) & int(PaddingType::AddTopSafeAreaVertical))
        height += static_cast<float>(engine::Screen::height()) - (safe.y + safe.height);
    if (int(paddingType) & int(PaddingType::AddBottomSafeAreaVertical)) height += safe.y;
    return height;
}

} // namespace SharedSDK::Scripts::UI
