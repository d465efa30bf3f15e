#pragma once
// The device's screen: its size in pixels, its density and the safe area (the part not covered by
// notches and rounded corners), with the bottom-left origin the engine uses for screen points. A
// headless run has a portrait 1080 × 1920 screen at 440 dpi with the whole screen safe; tests and the
// program set other screens (reset at every boot).
#include "engine/Math.h"

namespace engine {

enum class ScreenOrientation { Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 3, LandscapeRight = 4 };

class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    static Rect safeArea();
    static ScreenOrientation orientation();

    // A new size; the safe area becomes the whole screen. Sizes below 1 raise ArgumentOutOfRangeException.
    static void SetResolution(int width, int height);
    static void SetSafeArea(Rect area);
    static void SetDpi(float dpi);
};

} // namespace engine
