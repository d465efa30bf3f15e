#include "sdk/Scripts/Referral/ReferralHandler.h"

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/PlayerPrefs.h"
#include "runtime/Enum.h"
#include "sdk/Scripts/Config/BlockingOverlay.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseManager.h"
#include "sdk/Scripts/Logging/LogPrefixer.h"
#include "sdk/Scripts/Referral/PromoRedemptionManager.h"


namespace VantorSDK::Scripts::Referral {


rt::Task<> ReferralHandler::AutoReferUser(std::string token) {
    const auto& log = Logging::LogPrefixer::Get<ReferralHandler>();
    if (token.empty()) {
        log.Log("no referral token found");
        co_return;
    }
    engine::Ref<engine::GameObject> overlay;
    if (auto* overlays = Config::BlockingOverlay::Retrieve()) overlay = overlays->CreateBlockingOverlay(true);
    auto call = PromoRedemptionManager::ResolveAsync(token);
    auto reply = co_await rt::Settle(call);
    std::exception_ptr failure = reply ? nullptr : reply.Failure();
    const std::string action = failure ? std::string() : PromoRedemptionManager::ActionOf(reply.Value());
    if (failure) {
        log.LogError("error redeeming the referral token: " + rt::ExceptionMessage(failure));
    } else {
        // Any answer ends the token's wait.
        engine::PlayerPrefs::DeleteKey(kREFERRAL_TOKEN_PREF);
        engine::PlayerPrefs::Save();
        const bool success = reply.Value()->Success();
        rt::TaskCompletionSource<> pressed;
        PromoRedemptionManager::ShowOutcome(success ? "Success" : "Error",
                                            success ? "Your code was redeemed successfully."
                                                    : PromoRedemptionManager::ErrorText(reply.Value()->ResponseCode()),
                                            action, [pressed]() mutable { pressed.TrySetResult(); }, "ReferralHandler");
        rt::Task<> okay = pressed.Task();
        co_await okay;
        if (!success) log.Log("referral token submission failed: " + rt::EnumToString(reply.Value()->ResponseCode()));
    }
    if (overlay) engine::Object::Destroy(overlay.Get());
}

} // namespace VantorSDK::Scripts::Referral
