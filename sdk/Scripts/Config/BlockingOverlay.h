#pragma once
// The overlay templates that block pointer input while a request runs: a plain loading overlay and a
// blurred one. Loaded once from the resources ("Blocking Overlay"); screens ask it for a fresh copy.
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/General/LazyScriptableObjectSingleton.h"

namespace VantorSDK::Scripts::UI {
class BlurredBlockingOverlay;
}

namespace VantorSDK::Scripts::Config {

class BlockingOverlay : public General::LazyScriptableObjectSingleton<BlockingOverlay> {
public:
    engine::Prefab loadingOverlay;
    // Its root carries the blurred overlay component.
    engine::Prefab blurOverlay;

    // A new, active copy of loadingOverlay; kept across scene loads when asked (its creator destroys it).
    engine::GameObject* CreateBlockingOverlay(bool dontDestroyOnLoad);
    // The same with blurOverlay; its blurred overlay component.
    UI::BlurredBlockingOverlay* CreateBlurOverlay(bool dontDestroyOnLoad);

    // "loadingOverlay" and "blurOverlay": template paths; a template that is not registered fails the load.
    void Deserialize(const nlohmann::json& data) override;
};

// The template a resource path names; a missing or unregistered one raises, naming the field.
engine::Prefab ReadTemplate(const nlohmann::json& data, const char* field);

} // namespace VantorSDK::Scripts::Config

RT_TYPE_NAME(VantorSDK::Scripts::Config::BlockingOverlay, "VantorSDK.Scripts.Config.BlockingOverlay")
VANTOR_RESOURCE_LOCATION(VantorSDK::Scripts::Config::BlockingOverlay, "Blocking Overlay")
