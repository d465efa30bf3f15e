#pragma once
// The cash-out view's button that opens the maker's main app (its package is a deployment setting):
// on Android through the activity's package manager; when the app gives no launch intent, the view
// goes back to the cash-out screen instead. On any other platform it only logs.
#include "engine/Component.h"
#include "runtime/TypeName.h"

namespace VantorSDK::Scripts::Cashout::UI {

class CashoutRedirect : public engine::Component {
public:
    void OnOpenVantorAppButtonPressed();
};

} // namespace VantorSDK::Scripts::Cashout::UI

RT_TYPE_NAME(VantorSDK::Scripts::Cashout::UI::CashoutRedirect, "VantorSDK.Scripts.Cashout.UI.CashoutRedirect")
