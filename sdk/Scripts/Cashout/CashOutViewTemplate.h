#pragma once
// The cash-out view's objects, as the editor laid them out: the points and value labels, the platform
// and currency lists with their row templates, the e-mail field, the currency-selection animator, the
// unavailable, countdown and completion labels, and the buttons bound to CashOut. Templates belong to
// one engine: register once the engine exists.
#include "sdk/Scripts/Cashout/CashOut.h"

namespace engine {
class Transform;
}

namespace VantorSDK::Scripts::Cashout {

inline constexpr const char* kCashOutViewTemplate = "Prefabs/Cash Out View";
inline constexpr const char* kPlatformRowTemplate = "Prefabs/Cash Out Platform";
inline constexpr const char* kCurrencyRowTemplate = "Prefabs/Cash Out Currency";

// Registers the view's template and its two row templates with the running engine.
void RegisterCashOutViewTemplate();
// Makes the view's objects under parent; the CashOut they drive.
CashOut* BuildCashOutView(engine::Transform* parent);

} // namespace VantorSDK::Scripts::Cashout
