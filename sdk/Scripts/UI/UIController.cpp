/*
 * Moves between full-screen views by recording the new view and sending its message, and adjusts a
 * view's animations and hiding after finding it through GetUIView. The recorded view changes only
 * through the four To methods, so navigation started by other means leaves it as it was.
 */
#include "sdk/Scripts/UI/UIController.h"

#include "platform/navigation/GameEventMessage.h"
#include "sdk/Scripts/Logging/ULog.h"

namespace VantorSDK::Scripts::UI {

using Logging::ULog;
using platform::navigation::GameEventMessages;

void UIController::GoTo(View view, const char* message) {
    // Recorded before sending, so a listener that runs during Send already reads the new view.
    _currentView = view;
    GameEventMessages::Send(message);
}

void UIController::ToDashboard() { GoTo(View::Dashboard, "dashboard"); }
void UIController::ToCashOut() { GoTo(View::CashOut, "cashout"); }
void UIController::ToSettings() { GoTo(View::Account, "account"); }
void UIController::ToAuth() { GoTo(View::Auth, "auth"); }

platform::navigation::View* UIController::GetUIView(View view) const {
    switch (view) {
    case View::Dashboard: return Dashboard.Get();
    case View::Auth: return Auth.Get();
    case View::Account: return Account.Get();
    case View::Verification: return Verification.Get();
    case View::CashOut: return CashOut.Get();
    }
    // Reached only by a value outside the enum, since each case returns. A missing view reference
    // can also give null, without this line, so callers test the result.
    ULog::LogError("UIController: The following view is not valid: " + rt::EnumToString(view));
    return nullptr;
}

void UIController::ChangeShowAnimation(View view, ShowAnimation direction) {
    // The enum's registered name doubles as the preset's name: FromLeft loads the preset
    // "FromLeft". Renaming one without the other breaks the lookup.
    const std::string preset = rt::EnumToString(direction);
    ULog::Log("UIController: Change " + rt::EnumToString(view) + " to show " + preset);
    if (auto* target = GetUIView(view)) target->SetShowPreset(kSLIDE_PRESET_CATEGORY, preset);
    // The background takes the dashboard's preset so that the two move alike, and it does so even
    // when the dashboard's own reference is empty.
    if (view == View::Dashboard && Background) Background->SetShowPreset(kSLIDE_PRESET_CATEGORY, preset);
}

void UIController::ChangeHideAnimation(View view, HideAnimation direction) {
    const std::string preset = rt::EnumToString(direction);
    ULog::Log("UIController: Change " + rt::EnumToString(view) + " to hide " + preset);
    if (auto* target = GetUIView(view)) target->SetHidePreset(kSLIDE_PRESET_CATEGORY, preset);
    if (view == View::Dashboard && Background) Background->SetHidePreset(kSLIDE_PRESET_CATEGORY, preset);
}

void UIController::DisableObjectWhenHidden(View view, bool toggle) {
    if (auto* target = GetUIView(view)) target->deactivateGameObjectWhenHidden = toggle;
}

void UIController::ToggleObject(engine::GameObject* object) {
    // Uses activeSelf because under an inactive parent activeInHierarchy would stay false and the
    // object could not be switched off.
    if (object) object->SetActive(!object->activeSelf());
}

} // namespace VantorSDK::Scripts::UI
