#pragma once
// What the alert queue shows its alerts on: the run's one alert panel (Popups::AlertPanel, which also
// pauses a running level and plays the interface sounds). The queue sits below the panel's folder, so it
// reaches the panel through this base: found in the loaded scenes or made from the template
// "Prefabs/Alert", whose root carries it, and kept across scenes.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/RunStatic.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/General/Alert.h"

#include <functional>
#include <memory>

namespace VantorSDK::Scripts::Popups {

class AlertDisplay : public engine::Component {
public:
    // Run after every dismissal; the alert queue puts its own here before each show.
    std::function<void()> onDismiss;
    void SetOnDismiss(std::function<void()> action) { onDismiss = std::move(action); }

    virtual void Show(std::shared_ptr<Alert> alert) = 0;
    // Takes the alert down, runs its dismiss callback, then onDismiss.
    virtual void Dismiss() = 0;

    // The cached display, else an active one of the loaded scenes, else one made from the template; kept
    // across scenes. Null (with an error line) when there is none and no usable template.
    static AlertDisplay* Instance();

private:
    static inline engine::RunStatic<engine::Ref<AlertDisplay>> display;
};

} // namespace VantorSDK::Scripts::Popups

RT_TYPE_NAME(VantorSDK::Scripts::Popups::AlertDisplay, "VantorSDK.Scripts.Popups.AlertDisplay")
