/*
 * Reads two template paths from the asset data and makes copies of those templates on request. A
 * bad path throws while the asset loads, so it does not wait for a screen to ask for the overlay.
 * Both kinds of copy go through one helper that instantiates, activates and, when asked, keeps the
 * copy across scene loads.
 */
#include "sdk/Scripts/Config/BlockingOverlay.h"

#include "engine/Resources.h"
#include "runtime/Exceptions.h"
#include "sdk/Scripts/Effects/BlurredBlockingOverlay.h"

namespace VantorSDK::Scripts::Config {

engine::Prefab ReadTemplate(const nlohmann::json& data, const char* field) {
    auto it = data.find(field);
    if (it == data.end() || !it->is_string()) throw rt::FormatException(std::string(field) + " must name a template");
    auto prefab = engine::Resources::LoadTemplate(it->get<std::string>());
    // A prefab that loads is not enough: its name must also be registered, or the field is refused
    // with the path in the message.
    if (!prefab || !engine::Prefab::IsRegistered(prefab.name()))
        throw rt::FormatException(std::string(field) + ": no template '" + it->get<std::string>() + "'");
    return prefab;
}

namespace {
engine::GameObject* Copy(const engine::Prefab& prefab, bool dontDestroyOnLoad) {
    auto* overlay = engine::Object::Instantiate(prefab);
    if (!overlay) return nullptr;
    overlay->SetActive(true);
    if (dontDestroyOnLoad) engine::Object::DontDestroyOnLoad(overlay);
    return overlay;
}
} // namespace

engine::GameObject* BlockingOverlay::CreateBlockingOverlay(bool dontDestroyOnLoad) {
    return Copy(loadingOverlay, dontDestroyOnLoad);
}

UI::BlurredBlockingOverlay* BlockingOverlay::CreateBlurOverlay(bool dontDestroyOnLoad) {
    auto* overlay = Copy(blurOverlay, dontDestroyOnLoad);
    return overlay ? overlay->GetComponent<UI::BlurredBlockingOverlay>() : nullptr;
}

void BlockingOverlay::Deserialize(const nlohmann::json& data) {
    // Both templates are read before either field is assigned, so a bad "blurOverlay" throws with
    // the previous pair still in place.
    auto loading = ReadTemplate(data, "loadingOverlay");
    auto blur = ReadTemplate(data, "blurOverlay");
    loadingOverlay = loading;
    blurOverlay = blur;
}

} // namespace VantorSDK::Scripts::Config
