#pragma once
// The Lightning payout of the cash-out view. Choosing "Lightning" turns the e-mail form into a wallet
// choice: the wallets both configured here and whitelisted by the server, in the configured order; only
// installed ones are offered, and with none installed the server's recommended ones are offered for
// download. A chosen wallet is confirmed in the summary, whose button asks the flow for the redemption
// with the wallet's id; the server's LNURL withdrawal link is then handed to that wallet. While the
// payout waits for the withdrawal, the pending state reopens the wallet with the stored link or cancels
// the payout for a refund.
//
// The link is a bearer withdrawal: it is checked before anything opens it and never logged. Main thread
// only; the cancellation's reply and the focus changes arrive there.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "runtime/BoundTask.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/Cashout/ILightningCashOut.h"
#include "sdk/Scripts/Cashout/LightningWalletsConfig.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Animator;
class GameObject;
class Image;
class TextLabel;
class Transform;
} // namespace engine

namespace VantorSDK::Scripts::Cashout {

class CashOut;
namespace UI {
class CashOutUI;
}

using WalletRef = engine::Ref<Config::LightningWallet>;

// One wallet row: its icon, name and, where the row has one, its button's text.
class LightningWalletOptionDisplay : public engine::Component {
public:
    engine::Ref<engine::Image> walletIcon;
    engine::Ref<engine::TextLabel> displayNameText;
    bool buttonHasText = false;
    engine::Ref<engine::TextLabel> buttonText;

    void Setup(const WalletRef& wallet, std::function<void()> callback, const std::string& text = {});
    // Bound to the row's button.
    void OnClick();

private:
    std::function<void()> _clickCallback;
};

// The confirmation panel: the wallet and the amount.
class LightningCashOutSummary : public engine::Component {
public:
    engine::Ref<engine::Image> walletIcon;
    engine::Ref<engine::TextLabel> walletName;
    engine::Ref<engine::TextLabel> currencyAmount;

    void Setup(const WalletRef& wallet, const std::string& amount, std::function<void()> callback);
    void Show();
    void Hide();
    // Bound to the panel's button.
    void OnClick();

private:
    std::function<void()> _clickCallback;
};

// Opens a wallet with a withdrawal link.
class LightningUrlHandler {
public:
    LightningUrlHandler() = delete;

    // Opens the wallet when it is installed and the link is an LNURL whose address, in the wallet's
    // scheme, passes the address check; anything else is logged without the link and opens nothing.
    static void HandleUrl(const WalletRef& wallet, const std::string& lnurl);
    // A VIEW intent for url restricted to the package; an empty package is refused. Failures are logged.
    static void InitializeIntent(const std::string& url, const std::string& bundleId);
};

class LightningCashOut : public engine::Component, public ILightningCashOut {
public:
    static constexpr const char* CancelFunc = "vantorsdk-cancelLightningCashOut";
    static constexpr const char* kAnimatorFlag = "Lightning";
    // The configured wallets, read when none was set.
    static constexpr const char* kWalletsResource = "Lightning Wallets";

    // --- the layout (set by the view's template) ---
    engine::Ref<engine::GameObject> chooseWalletWindow;
    engine::Ref<engine::GameObject> recommendWalletWindow;
    engine::Ref<engine::Transform> lightningWalletOptionContainer;
    engine::Ref<engine::Transform> recommendedWalletOptionContainer;
    std::string lightningWalletOptionTemplate;
    std::string recommendedWalletOptionTemplate;
    engine::Ref<LightningWalletOptionDisplay> pendingLightningDisplay;
    engine::Ref<LightningCashOutSummary> cashOutSummary;
    engine::Ref<engine::Animator> cashOutAnimator;
    engine::Ref<Config::LightningWalletsConfig> lightningConfig;
    engine::Ref<CashOut> cashOutScript;
    engine::Ref<UI::CashOutUI> cashOutUI;

    WalletRef SelectedWallet;
    // The last cancellation started (tests wait on it).
    rt::Task<void> pending;

    // Fails (invalid cast, missing value) on a whitelist entry of a configured wallet that is no map or
    // has no boolean "recommended"; nothing changes then.
    void Setup(const std::optional<Json>& supportedWalletsWhiteList, UserRewardConfigPtr userRewardConfig) override;
    void Teardown() override;
    void BuildPendingUI() override;
    void HandleLNURL(const std::string& lnurl) override { HandleLNURL(lnurl, WalletRef()); }
    void HandleLNURL(const std::string& lnurl, WalletRef wallet);
    std::optional<std::string> SelectedLightningWallet() const override;
    // Bound to the pending state's cancel button.
    void Cancel();

    void BuildUI();
    void SelectWallet(const WalletRef& wallet);
    const std::vector<WalletRef>& SupportedWallets() const { return _supportedWallets; }
    const std::vector<engine::Ref<LightningWalletOptionDisplay>>& OptionDisplays() const { return _wallyOptionDisplays; }

    void OnDisable() override { Teardown(); }
    void OnApplicationFocus(bool focused) override;

private:
    rt::BoundTask<void> CancelAsync();
    void BuildRecommendedUI(const std::vector<WalletRef>& recommended);
    void ToDashboardScene();

    std::vector<WalletRef> _supportedWallets;
    std::vector<engine::Ref<LightningWalletOptionDisplay>> _wallyOptionDisplays;
    UserRewardConfigPtr _userRewardConfig;
    bool _listenForInstalledWallets = false;
    bool _listenForWithdraw = false;
};

// The flow's hold on the view's component: calls reach it while it exists.
class LightningCashOutLink final : public ILightningCashOut {
public:
    explicit LightningCashOutLink(engine::Ref<LightningCashOut> target) : _target(std::move(target)) {}
    void Setup(const std::optional<Json>& whiteList, UserRewardConfigPtr config) override {
        if (_target) _target->Setup(whiteList, std::move(config));
    }
    void Teardown() override {
        if (_target) _target->Teardown();
    }
    void BuildPendingUI() override {
        if (_target) _target->BuildPendingUI();
    }
    void HandleLNURL(const std::string& lnurl) override {
        if (_target) _target->HandleLNURL(lnurl);
    }
    std::optional<std::string> SelectedLightningWallet() const override {
        return _target ? _target->SelectedLightningWallet() : std::nullopt;
    }

private:
    engine::Ref<LightningCashOut> _target;
};

} // namespace VantorSDK::Scripts::Cashout

RT_TYPE_NAME(VantorSDK::Scripts::Cashout::LightningWalletOptionDisplay, "VantorSDK.Scripts.Cashout.LightningWalletOptionDisplay")
RT_TYPE_NAME(VantorSDK::Scripts::Cashout::LightningCashOutSummary, "VantorSDK.Scripts.Cashout.LightningCashOutSummary")
RT_TYPE_NAME(VantorSDK::Scripts::Cashout::LightningUrlHandler, "VantorSDK.Scripts.Cashout.LightningUrlHandler")
RT_TYPE_NAME(VantorSDK::Scripts::Cashout::LightningCashOut, "VantorSDK.Scripts.Cashout.LightningCashOut")
