/*
 * Drives a Lightning payout from wallet choice to withdrawal or cancellation. Setup fills the
 * wallet list that BuildUI, BuildPendingUI and the focus handler later read, so it has to run
 * before them. A selection is kept in SelectedWallet, and HandleLNURL falls back on it when a link
 * arrives without a wallet of its own. Two flags record what the next return to the app means: a
 * withdrawal to refresh after, or a wallet that may have been installed meanwhile. Teardown
 * empties the list and the selection.
 */
#include "sdk/Scripts/Cashout/LightningCashOut.h"

#include "SharedSDK/Scripts/Utility/UrlGuard.h"
#include "engine/Animator.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/rendering/SpriteCatalog.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "platform/android/AndroidNative.h"
#include "runtime/Exceptions.h"
#include "sdk/Scripts/Cashout/CashOut.h"
#include "sdk/Scripts/Cashout/Lnurl.h"
#include "sdk/Scripts/Cashout/UI/CashOutUI.h"
#include "sdk/Scripts/Dashboard/DashboardManager.h"
#include "sdk/Scripts/Data/Model/UserRewardConfig.h"
#include "sdk/Scripts/Data/Model/WireConvert.h"
#include "sdk/Scripts/Data/UserDataManager.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseManager.h"
#include "sdk/Scripts/General/Alert.h"
#include "sdk/Scripts/Logging/LogPrefixer.h"

namespace VantorSDK::Scripts::Cashout {

using Data::Model::WireConvert;
using Popups::Alert;

namespace {

const Logging::LogPrefixer& Log() { return Logging::LogPrefixer::Get<LightningCashOut>(); }
const Logging::LogPrefixer& UrlLog() { return Logging::LogPrefixer::Get<LightningUrlHandler>(); }

// The layout's references are optional, so a view built without this label skips the write.
void SetText(const engine::Ref<engine::TextLabel>& label, const std::string& text) {
    if (label) label->SetText(text);
}

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

// The loop depends on DestroyImmediate taking the child out at once; with a deferred destroy the
// count would not fall and the loop would not end.
void Clear(const engine::Ref<engine::Transform>& container) {
    if (!container) return;
    while (container->childCount() > 0) engine::Object::DestroyImmediate(container->GetChild(0)->gameObject());
}

// The scheme's name without its ':' (and any "//").
std::string SchemeName(std::string scheme) {
    while (!scheme.empty() && (scheme.back() == '/' || scheme.back() == ':')) scheme.pop_back();
    return scheme;
}

} // namespace

// --- rows ----------------------------------------------------------------------------------------------

void LightningWalletOptionDisplay::Setup(const WalletRef& wallet, std::function<void()> callback, const std::string& text) {
    // A null wallet leaves the name and icon as they were, but the callback below is replaced in
    // either case.
    if (wallet) SetText(displayNameText, wallet->DisplayName);
    if (wallet && walletIcon) walletIcon->SetSprite(engine::SpriteCatalog::Get(wallet->Icon));
    _clickCallback = std::move(callback);
    // Rows built without a button text pass through here with the flag false. An empty text keeps
    // the label's present wording.
    if (buttonHasText && !text.empty()) SetText(buttonText, text);
}

void LightningWalletOptionDisplay::OnClick() {
    // Calling an empty std::function throws, so a press before Setup has to be ignored here.
    if (_clickCallback) _clickCallback();
}

void LightningCashOutSummary::Setup(const WalletRef& wallet, const std::string& amount, std::function<void()> callback) {
    if (wallet) SetText(walletName, wallet->DisplayName);
    if (wallet && walletIcon) walletIcon->SetSprite(engine::SpriteCatalog::Get(wallet->Icon));
    // Written even when empty, so an amount from an earlier selection does not stay on the panel.
    SetText(currencyAmount, amount);
    _clickCallback = std::move(callback);
}

void LightningCashOutSummary::Show() { gameObject()->SetActive(true); }
void LightningCashOutSummary::Hide() { gameObject()->SetActive(false); }

void LightningCashOutSummary::OnClick() {
    if (_clickCallback) _clickCallback();
}

// --- opening a wallet ------------------------------------------------------------------------------------

void LightningUrlHandler::HandleUrl(const WalletRef& wallet, const std::string& lnurl) {
    if (!wallet) {
        UrlLog().LogError("HandleUrl: no wallet to open");
        return;
    }
    UrlLog().Log("HandleUrl: opening " + wallet->DisplayName + " with the withdrawal link");
    if (!wallet->IsInstalled()) {
        UrlLog().Log("Wallet " + wallet->DisplayName + " is not installed");
        return;
    }
    UrlLog().Log(wallet->DisplayName + " is installed = True");
    // The link comes from outside: only a real LNURL goes after the scheme, and the whole address must
    // stay in the wallet's scheme.
    const std::string scheme = SchemeName(wallet->UrlScheme);
    // The link is appended as it came, so "abc:" and "LNURL1..." make "abc:LNURL1...". UrlScheme
    // therefore has to carry its own separator.
    const std::string url = wallet->UrlScheme + lnurl;
    using SharedSDK::Scripts::Utility::UrlGuard;
    // The tests stop at the first failure, so the address is only examined once the link is valid
    // and the scheme is not empty. The allowed list holds just this wallet's scheme, which keeps
    // one wallet's link from opening under another scheme.
    if (!Lnurl::IsValid(lnurl) || scheme.empty() || UrlGuard::SchemeOf(url) != scheme || !UrlGuard::IsAllowed(url, {scheme})) {
        UrlLog().LogError("HandleUrl: the withdrawal link for " + wallet->DisplayName + " was refused (no valid LNURL in its scheme)");
        return;
    }
    InitializeIntent(url, wallet->BundleId);
}

void LightningUrlHandler::InitializeIntent(const std::string& url, const std::string& bundleId) {
    // In the editor this returns before the package check, so an empty package is not reported
    // there.
    if (engine::Application::isEditor()) return;
    // An unrestricted VIEW intent would let any app that claims the scheme take the withdrawal.
    if (bundleId.empty()) {
        UrlLog().LogError("LightningUrlHandler.InitializeIntent: refused, the wallet names no package");
        return;
    }
    // Platform failures end here as log entries. HandleUrl and its callers get no result and
    // cannot tell whether the wallet opened.
    try {
        auto native = platform::android::AndroidNative::Current();
        auto activity = native->CurrentActivity();
        auto intent = native->CreateViewIntent(url, bundleId);
        native->StartActivity(activity, intent);
    } catch (const std::exception& e) {
        UrlLog().LogError(std::string("LightningUrlHandler.InitializeIntent: ") + e.what());
    } catch (...) {
        UrlLog().LogError("LightningUrlHandler.InitializeIntent: unknown error");
    }
}

// --- the wallet choice -------------------------------------------------------------------------------------

void LightningCashOut::Setup(const std::optional<Json>& supportedWalletsWhiteList, UserRewardConfigPtr userRewardConfig) {
    // An absent whitelist and one that is no map are treated alike: no wallet is supported, and
    // BuildUI then shows the recommendation window.
    const Json* whiteList = supportedWalletsWhiteList && supportedWalletsWhiteList->is_object() ? &*supportedWalletsWhiteList : nullptr;
    // This counts the server's entries, including wallets that are not configured here, so it can
    // exceed the number of wallets kept.
    Log().Log("Setup: the server allows " + std::to_string(whiteList ? whiteList->size() : 0) + " lightning wallets");
    // The loaded configuration stays in the field, so later calls reuse it. After a load that gave
    // nothing, the next Setup tries again.
    if (!lightningConfig) lightningConfig = engine::Resources::Load<Config::LightningWalletsConfig>(kWalletsResource);
    // The results are gathered in locals because the checks below can throw; the wallets of an
    // earlier Setup then stay in place.
    std::vector<WalletRef> supported, recommended;
    if (whiteList && lightningConfig) {
        // Walking the configuration rather than the whitelist gives the configured order. With A,
        // B, C configured and C (recommended), A and D whitelisted, supported becomes A, C and
        // recommended becomes C; D is ignored without being checked.
        for (const auto& wallet : lightningConfig->SupportedWallets()) {
            if (!wallet) continue;
            const Json* entry = WireConvert::Find(*whiteList, wallet->WalletID);
            if (!entry) continue;
            supported.push_back(wallet);
            if (!entry->is_object()) throw rt::InvalidCastException("the whitelist entry of " + wallet->WalletID + " is not a map");
            const Json* flag = WireConvert::Find(*entry, "recommended");
            if (!flag) throw rt::KeyNotFoundException("the whitelist entry of " + wallet->WalletID + " has no 'recommended'");
            if (!flag->is_boolean())
                throw rt::InvalidCastException("the whitelist entry of " + wallet->WalletID + " has a 'recommended' that is no boolean");
            if (flag->get<bool>()) recommended.push_back(wallet);
        }
    }
    _listenForInstalledWallets = true;
    // The list must be in place before BuildUI below, which reads the member and not the local.
    _supportedWallets = std::move(supported);
    _userRewardConfig = std::move(userRewardConfig);
    BuildRecommendedUI(recommended);
    if (cashOutAnimator) cashOutAnimator->SetBool(kAnimatorFlag, true);
    BuildUI();
}

void LightningCashOut::BuildRecommendedUI(const std::vector<WalletRef>& recommended) {
    Clear(recommendedWalletOptionContainer);
    if (!recommendedWalletOptionContainer) return;
    // Installed wallets need no filter here. These are a subset of the supported ones, and BuildUI
    // shows this window only when it could offer none of those.
    for (const auto& wallet : recommended) {
        auto* row = engine::Object::Instantiate(recommendedWalletOptionTemplate, recommendedWalletOptionContainer.Get());
        if (auto* option = row ? row->GetComponent<LightningWalletOptionDisplay>() : nullptr)
            option->Setup(wallet, [wallet] { if (wallet) engine::Application::OpenURL(wallet->StoreUrl()); }, "DOWNLOAD");
    }
}

// Runs from Setup and again when the app regains focus, so it starts from an empty container and
// rebuilds each row.
void LightningCashOut::BuildUI() {
    Clear(lightningWalletOptionContainer);
    // The old rows were just destroyed, so their references go too; the size of this list decides
    // which window is shown.
    _wallyOptionDisplays.clear();
    for (const auto& wallet : _supportedWallets) {
        // IsInstalled is asked on each build, which is how a wallet installed since the last one
        // turns up.
        if (!wallet || !wallet->IsInstalled() || !lightningWalletOptionContainer) continue;
        auto* row = engine::Object::Instantiate(lightningWalletOptionTemplate, lightningWalletOptionContainer.Get());
        auto* option = row ? row->GetComponent<LightningWalletOptionDisplay>() : nullptr;
        // A row without the display component is not counted, so it cannot by itself bring up the
        // choice window.
        if (!option) continue;
        // The row's callback holds a checked reference instead of a bare this, so a press after
        // the component is gone does nothing.
        option->Setup(wallet, [self = engine::Ref<LightningCashOut>(this), wallet] {
            if (self) self->SelectWallet(wallet);
        });
        _wallyOptionDisplays.emplace_back(option);
    }
    const bool any = !_wallyOptionDisplays.empty();
    // Exactly one of the two windows is active after a build: the choice with at least one row,
    // the recommendation with none.
    SetActive(recommendWalletWindow, !any);
    SetActive(chooseWalletWindow, any);
    // A rebuild leads back to the choice, so a summary that was open has to be confirmed through a
    // new selection. SelectedWallet itself is kept.
    if (cashOutSummary) cashOutSummary->Hide();
    Log().Log("Finishing building " + std::to_string(_wallyOptionDisplays.size()) + " lightning wallet options.");
}

void LightningCashOut::SelectWallet(const WalletRef& wallet) {
    if (!wallet) return;
    Log().Log("SelectWallet: " + wallet->DisplayName);
    // Stored before the summary is looked at, so SelectedLightningWallet answers even in a layout
    // without that panel.
    SelectedWallet = wallet;
    if (!cashOutSummary) return;
    std::string amount;
    if (_userRewardConfig && _userRewardConfig->VantorPointsBTCValue)
        amount = *_userRewardConfig->VantorPointsBTCValue;
    else
        Log().LogWarning("SelectWallet: no reward configuration, so no amount to show");
    // The event carries no wallet. The chosen id has to be read through SelectedLightningWallet,
    // so the selection must still stand when it is raised.
    cashOutSummary->Setup(wallet, amount, [] { OnLightningCashout->Raise(); });
    cashOutSummary->Show();
}

std::optional<std::string> LightningCashOut::SelectedLightningWallet() const {
    if (!SelectedWallet) return std::nullopt;
    return SelectedWallet->WalletID;
}

void LightningCashOut::HandleLNURL(const std::string& lnurl, WalletRef wallet) {
    // A wallet passed in wins over the selection. The pending row passes its own, since a payout
    // from an earlier session can be reopened with nothing selected.
    if (!wallet) wallet = SelectedWallet;
    if (!wallet) {
        Log().LogError("HandleLNURL: a withdrawal link arrived but no wallet is chosen");
        return;
    }
    Log().Log("HandleLNURL: handing the withdrawal link to " + wallet->DisplayName + " (" + wallet->BundleId + ")");
    // Set before the wallet opens, so the flag is already there when the player comes back and
    // OnApplicationFocus runs.
    _listenForWithdraw = true;
    LightningUrlHandler::HandleUrl(wallet, lnurl);
}

// --- the pending payout ------------------------------------------------------------------------------------

void LightningCashOut::BuildPendingUI() {
    // The view set by the template comes first; the shared instance is only used when none was
    // set.
    CashOut* view = cashOutScript ? cashOutScript.Get() : CashOut::Instance->Get();
    if (!view || !view->GetLastCashOut()) {
        Log().LogWarning("BuildPendingUI: no last cash out to show");
        return;
    }
    const LastCashOut& last = *view->GetLastCashOut();
    Log().Log("BuildPendingUI: wallet " + last.WalletId);
    WalletRef found;
    // The search covers only the wallets kept by Setup, so a payout to a wallet no longer
    // whitelisted ends in the error below. With duplicate ids the last one wins.
    for (const auto& wallet : _supportedWallets)
        if (wallet && wallet->WalletID == last.WalletId) found = wallet;
    if (!found) {
        Log().LogError("No wallet found with id " + last.WalletId);
        return;
    }
    if (!pendingLightningDisplay) return;
    // The link and the wallet are copied into the callback because last refers to the view's own
    // record, which may be replaced before the button is pressed.
    pendingLightningDisplay->Setup(found,
                                   [self = engine::Ref<LightningCashOut>(this), found, lnurl = last.CashOutLnUrl] {
                                       if (self) self->HandleLNURL(lnurl, found);
                                   },
                                   "CONFIRM");
}

void LightningCashOut::Cancel() {
    auto alert = std::make_shared<Alert>(
        "Are you sure?", "Your points will be immediately refunded, and you can initiate a new cash out at any time.", true);
    alert->SetPositiveButton("Yes",
                             [self = engine::Ref<LightningCashOut>(this)] {
                                 if (!self) return;
                                 // The task is kept in the public field so that the running
                                 // cancellation can be waited on.
                                 self->pending = self->CancelAsync();
                                 rt::Forget(self->pending, "LightningCashOut.Cancel");
                             },
                             true)
        .SetNegativeButton("No", nullptr, true)
        .Show();
}

// Failures from a missing manager, the call and the reply all collect in failure, so one branch
// below reports them. Only a confirmed success reaches the refresh and the dashboard.
rt::BoundTask<void> LightningCashOut::CancelAsync() {
    Log().Log("Cancel: cancelling the pending lightning cash out");
    CashOut* view = cashOutScript ? cashOutScript.Get() : CashOut::Instance->Get();
    if (view) view->ToggleLoading(true);
    std::exception_ptr failure;
    std::string refunded;
    auto* manager = FirebaseScripts::FirebaseManager::Instance();
    if (!manager) {
        failure = std::make_exception_ptr(rt::InvalidOperationException("no backend connection"));
    } else {
        auto call = manager->CallHttpsFunctionAsync(CancelFunc);
        // Settle turns a failed call into a value, so the await itself does not throw and the
        // error can be rethrown inside the try below.
        auto reply = co_await rt::Settle(call);
        try {
            if (!reply) std::rethrow_exception(reply.Failure());
            const Json& data = reply.Value().Data();
            const Json* status = data.is_object() ? WireConvert::Find(data, "status") : nullptr;
            // Only the exact string "SUCCESS" counts. A missing status, another type or "success"
            // takes the failure path.
            if (!status || !status->is_string() || status->get<std::string>() != "SUCCESS")
                throw rt::Exception("Backend returned failure status.");
            // The points are used for the message only, so a missing or non-string value does not
            // turn a successful cancellation into a failure.
            const Json* points = WireConvert::Find(data, "refundedPoints");
            refunded = points && points->is_string() ? points->get<std::string>() : std::string();
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (failure) {
        Log().Log(failure, "Cancel");
        auto alert = std::make_shared<Alert>("Oops!", "Something went wrong while trying to cancel your cash out. Please try again later.", true);
        alert->SetPositiveButton("Okay!", [self = engine::Ref<LightningCashOut>(this)] { if (self) self->ToDashboardScene(); }, true).Show();
        co_return;
    }
    // The refund is the server's: the held reward configuration is fetched again, or the dashboard would
    // lay itself out with the balance from before it.
    if (auto* data = Data::UserDataManager::Instance()) {
        // Awaited before the loading state ends and the dashboard is redrawn, so neither happens
        // while the fetch is still running.
        auto refresh = data->UpdateUserRewardConfig(false, nullptr);
        co_await refresh;
    }
    if (view) view->ToggleLoading(false);
    if (auto* dashboard = Dashboard::DashboardManager::Instance()) dashboard->RefreshUI();
    auto alert = std::make_shared<Alert>(
        "Cancellation Confirmed",
        "Your cash out request has been successfully cancelled, and your " + refunded + " points have been refunded.", true);
    alert->SetPositiveButton("Okay!", [self = engine::Ref<LightningCashOut>(this)] { if (self) self->ToDashboardScene(); }, true).Show();
}

void LightningCashOut::ToDashboardScene() {
    if (cashOutUI) cashOutUI->ToDashboardScene();
}

// --- focus and teardown ----------------------------------------------------------------------------------

void LightningCashOut::OnApplicationFocus(bool focused) {
    if (!focused || engine::Application::isEditor()) return;
    // The withdrawal comes first and clears its flag, so one link causes one refresh. On the
    // following return the flag is false and the installed wallets are looked up again.
    if (_listenForWithdraw) {
        _listenForWithdraw = false;
        CashOut* view = cashOutScript ? cashOutScript.Get() : CashOut::Instance->Get();
        if (view) view->RefreshUI();
    } else if (_listenForInstalledWallets) {
        BuildUI();
    }
}

// Also runs from OnDisable, so it must cope with being called twice or before any Setup; each step
// here can be repeated without effect.
void LightningCashOut::Teardown() {
    SelectedWallet = WalletRef();
    _supportedWallets.clear();
    _userRewardConfig.reset();
    // Without this, the next return to the app would rebuild the choice from the emptied list and
    // show the recommendation window.
    _listenForInstalledWallets = false;
    if (cashOutAnimator) cashOutAnimator->SetBool(kAnimatorFlag, false);
}

} // namespace VantorSDK::Scripts::Cashout
