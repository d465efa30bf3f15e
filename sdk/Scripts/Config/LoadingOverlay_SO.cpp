/*
 * Makes active copies of the loading template and hands each out in a handle that destroys its
 * copy when disposed.
 */
#include "sdk/Scripts/Config/LoadingOverlay_SO.h"

#include "sdk/Scripts/Config/BlockingOverlay.h"

namespace VantorSDK::Scripts::Config {

LoadingOverlay_SO::Handle& LoadingOverlay_SO::Handle::operator=(Handle&& other) noexcept {
    if (this != &other) {
        // The copy held so far goes first; once overwritten, this handle could no longer destroy
        // it.
        Dispose();
        _overlay = std::move(other._overlay);
        other._overlay = {};
    }
    return *this;
}

void LoadingOverlay_SO::Handle::Dispose() {
    // Emptied before the destroy, so a second Dispose finds nothing to do.
    auto overlay = std::exchange(_overlay, {});
    if (overlay) engine::Object::Destroy(overlay.Get());
}

LoadingOverlay_SO::Handle LoadingOverlay_SO::Create() {
    auto* overlay = engine::Object::Instantiate(loadingTemplate);
    if (overlay) overlay->SetActive(true);
    return Handle(overlay);
}

void LoadingOverlay_SO::Deserialize(const nlohmann::json& data) { loadingTemplate = ReadTemplate(data, "loadingTemplate"); }

} // namespace VantorSDK::Scripts::Config
