/*
 * Turns the screen's safe area into anchors for a panel. Awake finds the panel and Refresh applies
 * the first area; after that Update polls through Refresh, which calls Apply only when a screen
 * value has changed. Apply computes the anchor fractions, hands them to ApplyAnchors and then
 * raises both events. SafeAreaInverted replaces ApplyAnchors to cover or measure the space outside
 * the safe area instead.
 */
#include "sdk/Scripts/UI/Layout/SafeArea.h"

#include "engine/Application.h"
#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ui/LayoutRebuilder.h"
#include "runtime/Exceptions.h"
#include "runtime/Text.h"

#include <algorithm>

namespace VantorSDK::Scripts::UI {

namespace {
// Normalised safe areas of the simulated devices: portrait, then landscape.
using Pair = std::array<engine::Rect, 2>;
// Stored as fractions so that they scale to the current resolution. In portrait, 102 of 2436 are
// left out at the bottom and 2436 - 102 - 2202 = 132 at the top.
constexpr Pair kIPhoneX{engine::Rect(0, 102.0f / 2436, 1, 2202.0f / 2436), engine::Rect(132.0f / 2436, 63.0f / 1125, 2172.0f / 2436, 1062.0f / 1125)};
constexpr Pair kIPhoneXsMax{engine::Rect(0, 102.0f / 2688, 1, 2454.0f / 2688), engine::Rect(132.0f / 2688, 63.0f / 1242, 2424.0f / 2688, 1179.0f / 1242)};
// Shares its portrait area with the next entry. In landscape the 171 of 2960 left out lie on the
// right here and on the left there.
constexpr Pair kPixel3XlLeft{engine::Rect(0, 0, 1, 2789.0f / 2960), engine::Rect(0, 0, 2789.0f / 2960, 1)};
constexpr Pair kPixel3XlRight{engine::Rect(0, 0, 1, 2789.0f / 2960), engine::Rect(171.0f / 2960, 0, 2789.0f / 2960, 1)};
} // namespace

void SafeArea::Awake() {
    if (!Panel) Panel = engine::Ref<engine::RectTransform>(dynamic_cast<engine::RectTransform*>(transform()));
    if (!Panel) {
        engine::Console::LogError("Cannot apply safe area - no RectTransform found on " + gameObject()->name());
        engine::Object::Destroy(gameObject());
        return;
    }
    Refresh();
}

void SafeArea::Update() { Refresh(); }

engine::Rect SafeArea::GetSafeArea() const {
    if (engine::Application::isEditor() && *Sim != SimDevice::None) {
        const Pair* device = nullptr;
        switch (*Sim) {
        case SimDevice::iPhoneX: device = &kIPhoneX; break;
        case SimDevice::iPhoneXsMax: device = &kIPhoneXsMax; break;
        case SimDevice::Pixel3XL_LSL: device = &kPixel3XlLeft; break;
        case SimDevice::Pixel3XL_LSR: device = &kPixel3XlRight; break;
        default: break;
        }
        if (device) {
            const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
            // A square screen takes the landscape entry. At 1125 by 2436 the first device's
            // portrait entry gives y 102 and height 2202 again.
            const engine::Rect n = (*device)[w < h ? 0 : 1];
            return {n.x * w, n.y * h, n.width * w, n.height * h};
        }
    }
    return engine::Screen::safeArea();
}

void SafeArea::Refresh() {
    const engine::Rect safe = GetSafeArea();
    const int width = engine::Screen::width(), height = engine::Screen::height();
    const auto orientation = engine::Screen::orientation();
    // _applied lets the first pass through whatever the stored values are. Orientation is compared
    // as well, because a half turn leaves width and height the same. Fields such as ConformX are
    // not compared, so a change to them waits for the next screen change.
    if (_applied && safe == _lastSafeArea && width == _lastWidth && height == _lastHeight && orientation == _lastOrientation)
        return;
    _lastWidth = width;
    _lastHeight = height;
    _lastOrientation = orientation;
    Apply(safe);
}

void SafeArea::Apply(engine::Rect r) {
    _applied = true;
    // Kept before ConformX and ConformY alter r, because Refresh compares it with the unaltered
    // area; a widened one would differ and be applied again every frame.
    _lastSafeArea = r;
    const float width = static_cast<float>(engine::Screen::width()), height = static_cast<float>(engine::Screen::height());
    if (!ConformX) {
        r.x = 0;
        r.width = width;
    }
    if (!ConformY) {
        r.y = 0;
        r.height = height;
    }
    const engine::Vector2 anchorMin{r.x / width, r.y / height};
    const engine::Vector2 anchorMax{(r.x + r.width) / width, (r.y + r.height) / height};
    ApplyAnchors(r, anchorMin, anchorMax);
    SafeAreaApplied.Raise();
    onSafeAreaApplied.Raise();
}

void SafeArea::ApplyAnchors(engine::Rect safeArea, engine::Vector2 anchorMin, engine::Vector2 anchorMax) {
    // Whole anchors are kept, x included: with adjustTop off the right edge stays as well, and
    // with adjustBottom off the left one.
    if (!adjustTop) anchorMax = Panel->anchorMax();
    if (!adjustBottom) anchorMin = Panel->anchorMin();
    Panel->SetAnchorMin(anchorMin);
    Panel->SetAnchorMax(anchorMax);
    if (Logging)
        engine::Console::Log(rt::Format("New safe area applied to {0}: x={1}, y={2}, w={3}, h={4} on full extents w={5}, h={6}",
                                        gameObject()->name(), safeArea.x, safeArea.y, safeArea.width, safeArea.height,
                                        engine::Screen::width(), engine::Screen::height()));
}

void SafeAreaInverted::Awake() {
    auto* rect = dynamic_cast<engine::RectTransform*>(transform());
    // Measured before the base Awake, which already applies the area and may change this height.
    if (dynamicallyDetermineInitialHeight && rect) initialHeight = rect->rect().height;
    SafeArea::Awake();
}

void SafeAreaInverted::ApplyAnchors(engine::Rect safeArea, engine::Vector2 anchorMin, engine::Vector2 anchorMax) {
    const float screenHeight = static_cast<float>(engine::Screen::height());
    switch (mode) {
    case Mode::TopCutout: {
        const float minimum = std::min(1.0f, minVerticalSpacePixels / screenHeight);
        const float maximum = std::min(1.0f, maxVerticalSpacePixels / screenHeight);
        // Keeps the band between its two limits, and the maximum wins if they cross. At height
        // 1920 with limits 16 and 128, a notch of 200 gives an anchor of 1720/1920, which is
        // raised to 1792/1920, a band of 128.
        const float bottom = std::max(1 - maximum, std::min(1 - minimum, anchorMax.y));
        Panel->SetAnchorMin({anchorMin.x, bottom});
        Panel->SetAnchorMax({1, 1});
        Panel->SetSizeWithCurrentAnchors(false, (1 - bottom) * screenHeight);
        // With a zero delta the panel fills exactly the span between its anchors.
        Panel->SetSizeDelta({0, 0});
        if (Logging)
            engine::Console::Log(rt::Format(
                "New inverted safe area applied to {0}: x={1}, y={2}, w={3}, h={4} on full extents w={5}, h={6}",
                gameObject()->name(), safeArea.x, safeArea.y, safeArea.width, safeArea.height, engine::Screen::width(),
                engine::Screen::height()));
        return;
    }
    case Mode::MatchUnsafeHeightTop:
    case Mode::AddUnsafeHeight: {
        const engine::Rect device = engine::Screen::safeArea();
        // The space above the safe area: at height 1920 with y 60 and height 1760 it is 1920 -
        // 1820 = 100. It is held at 0 or more before additionalHeight is added.
        float height = std::max(0.0f, screenHeight - (device.y + device.height)) + additionalHeight;
        // Adds the stored starting height and not the current one, so that repeated applications
        // do not make the panel grow.
        if (mode == Mode::AddUnsafeHeight) height += initialHeight;
        Panel->SetSizeDelta({Panel->sizeDelta().x, height});
        engine::LayoutRebuilder::MarkLayoutForRebuild(Panel.Get());
        return;
    }
    // An exception here skips both events in Apply. The screen values are stored by then, so the
    // next Refresh does not throw again until one of them changes.
    case Mode::BottomCutout: throw rt::NotImplementedException("BottomCutout is not implemented");
    default: throw rt::ArgumentOutOfRangeException("mode");
    }
}

} // namespace VantorSDK::Scripts::UI
