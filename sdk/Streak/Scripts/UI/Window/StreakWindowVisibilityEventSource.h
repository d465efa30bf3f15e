#pragma once
// Relays the streak window's visibility to editor event lists: the visibility itself, then "visible" or
// "hidden". It hears the window from its creation to its end.
#include "engine/Component.h"
#include "runtime/Event.h"
#include "runtime/TypeName.h"

namespace VantorSDK::Streak::Scripts::UI {

class StreakWindowVisibilityEventSource : public engine::Component {
public:
    rt::Event<bool> onVisibilityChanged;
    rt::Event<> onVisible, onHidden;

    void Awake() override;
    void OnDestroy() override;

private:
    void OnVisibilityChanged(bool visible);
};

} // namespace VantorSDK::Streak::Scripts::UI

RT_TYPE_NAME(VantorSDK::Streak::Scripts::UI::StreakWindowVisibilityEventSource,
             "VantorSDK.Streak.Scripts.UI.StreakWindowVisibilityEventSource")
