/*
 * Finds the running message center or builds one from the configured template, which must be set
 * first. The copy is placed, then searched for its manager, so the caller gets a manager or an
 * exception, not null.
 */
#include "sdk/Scripts/Dashboard/NotificationCenter/NotificationCenterConfig.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "runtime/Exceptions.h"
#include "sdk/Scripts/Config/BlockingOverlay.h"
#include "sdk/Scripts/Dashboard/NotificationCenter/NotificationCenterManager.h"
#include "sdk/Scripts/General/GameSdk.h"

namespace VantorSDK::Scripts::Dashboard::NotificationCenter {

namespace {
// Covers the object and all its descendants, so the overlay sits on one layer throughout.
void SetLayerRecursively(engine::GameObject* object, int layer) {
    object->SetLayer(layer);
    for (auto* child : object->transform()->children()) SetLayerRecursively(child->gameObject(), layer);
}
} // namespace

NotificationCenterManager* NotificationCenterConfig::GetOrCreateNotificationCenter() {
    if (auto* existing = NotificationCenterManager::Instance()) return existing;
    auto* copy = engine::Object::Instantiate(notificationCenterManagerTemplate);
    // Thrown outside the try block, as there is no copy to destroy yet.
    if (!copy) throw rt::InvalidOperationException("the notification center template made nothing");
    try {
        if (General::GameSdk::IsCreated()) {
            auto* canvas = General::GameSdk::Instance()->gameObject()->GetComponentInChildren<engine::Canvas>(true);
            if (canvas) SetLayerRecursively(copy, canvas->gameObject()->layer());
        } else {
            engine::Object::DontDestroyOnLoad(copy);
        }
        // Searched in the copy itself, so the result belongs to this copy; a missing manager goes
        // through the catch below and takes the copy with it.
        auto* manager = copy->GetComponentInChildren<NotificationCenterManager>(true);
        if (!manager) throw rt::InvalidOperationException("the notification center template has no manager");
        return manager;
    } catch (...) {
        engine::Object::Destroy(copy);
        throw;
    }
}

void NotificationCenterConfig::Deserialize(const nlohmann::json& data) {
    notificationCenterManagerTemplate = Config::ReadTemplate(data, "notificationCenterManagerTemplate");
}

} // namespace VantorSDK::Scripts::Dashboard::NotificationCenter
