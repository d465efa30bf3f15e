#pragma once
// The Lightning windows of the cash-out view, as the editor laid them out: the wallet choice with its
// row template, the download recommendation with its own, the confirmation summary and the pending
// payout's wallet row with its cancel button. Templates belong to one engine: register once it exists.
#include "sdk/Scripts/Cashout/LightningCashOut.h"

namespace VantorSDK::Scripts::Cashout {

inline constexpr const char* kLightningWalletOptionTemplate = "Prefabs/Lightning Wallet Option";
inline constexpr const char* kRecommendedWalletOptionTemplate = "Prefabs/Lightning Recommended Wallet";

void RegisterLightningTemplates();
// Makes the windows under root for the view and its screen; the component they drive.
LightningCashOut* BuildLightningCashOut(engine::GameObject* root, CashOut* view, UI::CashOutUI* screen,
                                        engine::Animator* screenAnimator);

} // namespace VantorSDK::Scripts::Cashout
