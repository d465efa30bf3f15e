/*
 * Keeps the simulated screen's size, density and safe area in one per-run state that the getters
 * read and the setters change.
 */
#include "engine/Screen.h"

#include "engine/RunStatic.h"
#include "runtime/Exceptions.h"

namespace engine {

namespace {
struct State {
    int width = 1080, height = 1920;
    float dpi = 440;
    Rect safeArea{0, 0, 1080, 1920};
};
RunStatic<State> g_screen;
} // namespace

int Screen::width() { return g_screen->width; }
int Screen::height() { return g_screen->height; }
float Screen::dpi() { return g_screen->dpi; }
Rect Screen::safeArea() { return g_screen->safeArea; }
// Derived from the size alone, so only two of the enum's values are returned. A square screen
// counts as portrait.
ScreenOrientation Screen::orientation() {
    return g_screen->width > g_screen->height ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait;
}

// Both checks come before any write, so a refused size changes nothing. Call SetSafeArea
// afterwards, as this resets it.
void Screen::SetResolution(int width, int height) {
    if (width < 1) throw rt::ArgumentOutOfRangeException("width");
    if (height < 1) throw rt::ArgumentOutOfRangeException("height");
    g_screen->width = width;
    g_screen->height = height;
    g_screen->safeArea = Rect(0, 0, static_cast<float>(width), static_cast<float>(height));
}

void Screen::SetSafeArea(Rect area) { g_screen->safeArea = area; }
void Screen::SetDpi(float dpi) { g_screen->dpi = dpi; }

} // namespace engine
