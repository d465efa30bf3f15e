/*
 * Lets the session's steps act on the screens and read them back. A step presses or types through
 * these functions and then awaits WaitFrames, which polls a condition frame by frame. The readers
 * look the SDK's singletons up afresh on each call and keep nothing between calls. A button
 * missing by name throws, whereas a missing alert or manager gives false, null or a default value.
 */
#include "app/SessionSteps.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "platform/webview/DeviceWebView.h"
#include "runtime/Exceptions.h"
#include "sdk/Scripts/Dashboard/NotificationCenter/NotificationCenterManager.h"
#include "sdk/Scripts/Data/Model/UserRewardConfig.h"
#include "sdk/Scripts/Data/UserDataManager.h"
#include "sdk/Scripts/General/AlertManager.h"
#include "sdk/Scripts/Popups/AlertPanel.h"

namespace app::steps {

using VantorSDK::Scripts::Popups::Alert;

// The condition is tested before each frame is awaited and once more after the last, so a limit of
// 3 allows four tests over three frames, and a condition that already holds costs no frame. It is
// taken by value so that its captures live as long as the coroutine.
rt::Task<bool> WaitFrames(std::function<bool()> condition, int limit) {
    for (int frame = 0; frame < limit; ++frame) {
        if (condition()) co_return true;
        co_await rt::NextFrame();
    }
    co_return condition();
}

void Press(const std::string& name) {
    auto* object = engine::GameObject::Find(name);
    auto* button = object ? object->GetComponent<engine::Button>() : nullptr;
    // An object without a Button fails just like a missing object. Nothing here tells whether the
    // click had an effect; callers wait for that.
    if (!button) throw rt::InvalidOperationException("no button '" + name + "' in the open scenes");
    button->Click();
}

void PressUnder(engine::Component* root, const std::string& name, const std::string& where) {
    // A null root falls through to the throw below. Otherwise the first button with the name is
    // pressed and the search stops.
    if (root)
        for (auto* button : root->GetComponentsInChildren<engine::Button>())
            if (button->gameObject()->name() == name) {
                button->Click();
                return;
            }
    throw rt::InvalidOperationException("no button '" + name + "' showing on " + where);
}

void TypeInto(engine::InputField* field, const std::string& text) {
    field->SetText("");
    field->Type(text);
}

std::shared_ptr<Alert> ShownAlert() {
    using VantorSDK::Scripts::Popups::AlertManager;
    // IsCreated is asked first, so that a mere query does not call Instance before the manager
    // exists. SignedIn, Balance and MessageCenterPage do the same.
    return AlertManager::IsCreated() ? AlertManager::Instance()->CurrentAlert() : nullptr;
}

std::string ShownAlertTitle() {
    auto alert = ShownAlert();
    return alert ? alert->Title : std::string();
}

bool PressAlertButton() {
    auto* panel = VantorSDK::Scripts::Popups::AlertPanel::Instance();
    if (!ShownAlert() || !panel || !panel->positiveButton) return false;
    panel->positiveButton->Click();
    return true;
}

bool SignedIn() {
    using VantorSDK::Scripts::Data::UserDataManager;
    return UserDataManager::IsCreated() && UserDataManager::Instance()->IsSignedIn();
}

int Balance() {
    using VantorSDK::Scripts::Data::UserDataManager;
    auto* data = UserDataManager::IsCreated() ? UserDataManager::Instance() : nullptr;
    auto config = data ? data->UserRewardConfig : nullptr;
    // 0 can mean no manager, no configuration or a true balance of zero.
    return config ? config->VantorPoints : 0;
}

std::string MessageCenterPage() {
    using VantorSDK::Scripts::Dashboard::NotificationCenter::NotificationCenterManager;
    auto* manager = NotificationCenterManager::IsCreated() ? NotificationCenterManager::Instance() : nullptr;
    auto* view = manager && manager->webView ? dynamic_cast<platform::webview::DeviceWebView*>(manager->webView->NativeView())
                                             : nullptr;
    if (!view || view->history().empty()) return "none";
    const auto& page = view->history().back();
    return page.substr(0, page.find('?'));
}

std::string MessageCenterPagePath() {
    std::string page = MessageCenterPage();
    const auto host = page.find("://");
    const auto path = host == std::string::npos ? std::string::npos : page.find('/', host + 3);
    return path == std::string::npos ? page : page.substr(path);
}

} // namespace app::steps
