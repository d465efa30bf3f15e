#pragma once
// The controller of the SDK's full-screen views: moving between them sends the navigation messages the
// view graph answers ("dashboard", "cashout", "account", "auth"), and a screen that slides in sets its
// show and hide animations first, from the presets of the "Vantor" category. A per-scene single instance.
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "platform/navigation/View.h"
#include "runtime/Enum.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/General/SingleInstance.h"

#include <cstdint>

namespace VantorSDK::Scripts::UI {

class UIController : public General::SingleInstance<UIController> {
public:
    enum class View : std::int32_t { Dashboard = 0, Auth = 1, Account = 2, Verification = 3, CashOut = 4 };
    enum class ShowAnimation : std::int32_t { FromLeft = 0, FromRight = 1, FromTop = 2, FromBottom = 3, None = 4 };
    enum class HideAnimation : std::int32_t { ToLeft = 0, ToRight = 1, ToTop = 2, ToBottom = 3, None = 4 };

    static constexpr const char* kSLIDE_PRESET_CATEGORY = "Vantor";

    // Editor fields: the views of the navigation package.
    engine::Ref<platform::navigation::View> Dashboard;
    engine::Ref<platform::navigation::View> Background;
    engine::Ref<platform::navigation::View> Account;
    engine::Ref<platform::navigation::View> Auth;
    engine::Ref<platform::navigation::View> Verification;
    engine::Ref<platform::navigation::View> CashOut;

    void ToDashboard();
    void ToCashOut();
    void ToSettings();
    void ToAuth();
    bool IsViewingDashboard() const { return _currentView == View::Dashboard; }
    View GetCurrentView() const { return _currentView; }

    // The view of that value; any other value logs an error and gives none.
    platform::navigation::View* GetUIView(View view) const;
    // Loads the preset named after the direction into the view's show (or hide) behaviour; the
    // dashboard's also into the background's.
    void ChangeShowAnimation(View view, ShowAnimation direction);
    void ChangeHideAnimation(View view, HideAnimation direction);
    void DisableObjectWhenHidden(View view, bool toggle);

    // Flips the object's own active flag.
    static void ToggleObject(engine::GameObject* object);

private:
    void GoTo(View view, const char* message);
    View _currentView = View::Dashboard;
};

} // namespace VantorSDK::Scripts::UI

RT_ENUM_NAMES(VantorSDK::Scripts::UI::UIController::View, {VantorSDK::Scripts::UI::UIController::View::Dashboard, "Dashboard"},
              {VantorSDK::Scripts::UI::UIController::View::Auth, "Auth"},
              {VantorSDK::Scripts::UI::UIController::View::Account, "Account"},
              {VantorSDK::Scripts::UI::UIController::View::Verification, "Verification"},
              {VantorSDK::Scripts::UI::UIController::View::CashOut, "CashOut"})
RT_ENUM_NAMES(VantorSDK::Scripts::UI::UIController::ShowAnimation,
              {VantorSDK::Scripts::UI::UIController::ShowAnimation::FromLeft, "FromLeft"},
              {VantorSDK::Scripts::UI::UIController::ShowAnimation::FromRight, "FromRight"},
              {VantorSDK::Scripts::UI::UIController::ShowAnimation::FromTop, "FromTop"},
              {VantorSDK::Scripts::UI::UIController::ShowAnimation::FromBottom, "FromBottom"},
              {VantorSDK::Scripts::UI::UIController::ShowAnimation::None, "None"})
RT_ENUM_NAMES(VantorSDK::Scripts::UI::UIController::HideAnimation,
              {VantorSDK::Scripts::UI::UIController::HideAnimation::ToLeft, "ToLeft"},
              {VantorSDK::Scripts::UI::UIController::HideAnimation::ToRight, "ToRight"},
              {VantorSDK::Scripts::UI::UIController::HideAnimation::ToTop, "ToTop"},
              {VantorSDK::Scripts::UI::UIController::HideAnimation::ToBottom, "ToBottom"},
              {VantorSDK::Scripts::UI::UIController::HideAnimation::None, "None"})
RT_TYPE_NAME(VantorSDK::Scripts::UI::UIController, "VantorSDK.Scripts.UI.UIController")
