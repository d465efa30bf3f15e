#pragma once
// Anchors a panel to the screen's safe area (outside notches and rounded corners), again whenever the
// safe area, the screen size or the orientation change; SafeAreaInverted covers the unsafe band at the
// top instead. Inside the editor a simulated device's safe area can stand in for the screen's.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/RectTransform.h"
#include "engine/RunStatic.h"
#include "engine/Screen.h"
#include "runtime/Enum.h"
#include "runtime/Event.h"
#include "runtime/TypeName.h"

#include <array>
#include <cstdint>

namespace VantorSDK::Scripts::UI {

class SafeArea : public engine::Component {
public:
    enum class SimDevice : std::int32_t { None = 0, iPhoneX = 1, iPhoneXsMax = 2, Pixel3XL_LSL = 3, Pixel3XL_LSR = 4 };
    // Editor only: the simulated device.
    static inline engine::RunStatic<SimDevice> Sim{SimDevice::None};

    rt::Event<> SafeAreaApplied;
    rt::Event<> onSafeAreaApplied;
    engine::Ref<engine::RectTransform> Panel;
    bool ConformX = true;
    bool ConformY = true;
    bool adjustTop = true;
    bool adjustBottom = true;
    bool Logging = false;

    engine::Rect LastSafeArea() const { return _lastSafeArea; }

    void Awake() override;
    void Update() override;

    // The safe area in pixels (the simulated one in the editor).
    engine::Rect GetSafeArea() const;

protected:
    virtual void ApplyAnchors(engine::Rect safeArea, engine::Vector2 anchorMin, engine::Vector2 anchorMax);
    void Refresh();
    void Apply(engine::Rect r);

private:
    engine::Rect _lastSafeArea{};
    int _lastWidth = 0, _lastHeight = 0;
    engine::ScreenOrientation _lastOrientation{};
    bool _applied = false;
};

class SafeAreaInverted : public SafeArea {
public:
    enum class Mode : std::int32_t { TopCutout = 0, BottomCutout = 1, MatchUnsafeHeightTop = 2, AddUnsafeHeight = 3 };

    Mode mode = Mode::TopCutout;
    float minVerticalSpacePixels = 16;
    float maxVerticalSpacePixels = 128;
    float additionalHeight = 0;
    bool dynamicallyDetermineInitialHeight = true;
    float initialHeight = 0;

    void Awake() override;

protected:
    void ApplyAnchors(engine::Rect safeArea, engine::Vector2 anchorMin, engine::Vector2 anchorMax) override;
};

} // namespace VantorSDK::Scripts::UI

RT_TYPE_NAME(VantorSDK::Scripts::UI::SafeArea, "VantorSDK.Scripts.UI.SafeArea")
RT_TYPE_NAME(VantorSDK::Scripts::UI::SafeAreaInverted, "VantorSDK.Scripts.UI.SafeAreaInverted")
RT_ENUM_NAMES(VantorSDK::Scripts::UI::SafeAreaInverted::Mode,
              {VantorSDK::Scripts::UI::SafeAreaInverted::Mode::TopCutout, "TopCutout"},
              {VantorSDK::Scripts::UI::SafeAreaInverted::Mode::BottomCutout, "BottomCutout"},
              {VantorSDK::Scripts::UI::SafeAreaInverted::Mode::MatchUnsafeHeightTop, "MatchUnsafeHeightTop"},
              {VantorSDK::Scripts::UI::SafeAreaInverted::Mode::AddUnsafeHeight, "AddUnsafeHeight"})
