#pragma once
// The Lightning payout as the cash-out flow reaches it: the flow sets it up when "Lightning" is chosen
// (and for a pending Lightning payout), tears it down for any other platform, hands it a withdrawal link
// (LNURL) from the server, and reads the wallet chosen for the request's "walletId". Its OnLightningCashout
// asks the flow for the redemption request. The view's template hands the flow the view's LightningCashOut;
// a view built without one holds the inert one: no wallet is ever selected and a link is dropped unopened.
#include "engine/RunStatic.h"
#include "runtime/Event.h"
#include "sdk/Scripts/General/EmptyHandler.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>

namespace VantorSDK::Scripts::Data::Model {
class UserRewardConfig;
}

namespace VantorSDK::Scripts::Cashout {

class ILightningCashOut {
public:
    using Json = nlohmann::ordered_json;
    using UserRewardConfigPtr = std::shared_ptr<const Data::Model::UserRewardConfig>;

    static inline engine::RunStatic<rt::Event<>> OnLightningCashout{engine::kPrepared, &General::WithEmptyHandler};

    virtual ~ILightningCashOut() = default;
    // supportedWallets: the server's wallet whitelist (a map keyed by wallet id; none when absent).
    virtual void Setup(const std::optional<Json>& supportedWallets, UserRewardConfigPtr userRewardConfig) = 0;
    virtual void Teardown() = 0;
    virtual void BuildPendingUI() = 0;
    // Opens the selected wallet with the link. The link is a bearer withdrawal: it is never logged.
    virtual void HandleLNURL(const std::string& lnurl) = 0;
    // The id of the wallet chosen in this visit, when one is.
    virtual std::optional<std::string> SelectedLightningWallet() const = 0;
};

class InertLightningCashOut final : public ILightningCashOut {
public:
    void Setup(const std::optional<Json>&, UserRewardConfigPtr) override {}
    void Teardown() override {}
    void BuildPendingUI() override {}
    void HandleLNURL(const std::string&) override {}
    std::optional<std::string> SelectedLightningWallet() const override { return std::nullopt; }
};

} // namespace VantorSDK::Scripts::Cashout
