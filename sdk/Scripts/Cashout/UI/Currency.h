/*
 * Writes a currency's name and symbol into two text labels, each setter passing its string to its
 * own label. A label that is not set turns its setter into a no-op, so a row may carry just one.
 */
#pragma once
// The labels of one currency's row in the cash-out view's currency list.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/TextLabel.h"
#include "runtime/TypeName.h"

#include <string>

namespace VantorSDK::Scripts::Cashout::UI {

class Currency : public engine::Component {
public:
    engine::Ref<engine::TextLabel> currencyName;
    engine::Ref<engine::TextLabel> currencySymbol;

    void SetCurrencyName(const std::string& name) {
        if (currencyName) currencyName->SetText(name);
    }
    void SetCurrencySymbol(const std::string& symbol) {
        if (currencySymbol) currencySymbol->SetText(symbol);
    }
};

} // namespace VantorSDK::Scripts::Cashout::UI

RT_TYPE_NAME(VantorSDK::Scripts::Cashout::UI::Currency, "VantorSDK.Scripts.Cashout.UI.Currency")
