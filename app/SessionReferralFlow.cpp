// The development session's referral run: the dashboard's referral-details button pressed as a player
// would (the link created, the page loaded from the media host), the page's share button posting its
// message, and the share sheet reported; then the points history; each closed again.
#include "app/DevelopmentSession.h"
#include "app/SessionSteps.h"

#include "engine/ui/Button.h"
#include "platform/share/LocalShareSheet.h"
#include "platform/share/ShareSheet.h"
#include "platform/webview/DeviceWebView.h"
#include "runtime/Exceptions.h"
#include "sdk/Scripts/DeepLinking/DeepLinkInfo.h"
#include "sdk/Scripts/Referral/ReferralHandler.h"
#include "sdk/Scripts/UI/UIController.h"
#include "sdk/Scripts/UI/Web/WebViewAdapter.h"

#include <nlohmann/json.hpp>

namespace app {

namespace {

using VantorSDK::Scripts::Referral::ReferralHandler;
using namespace steps;

// The page the web view shows: its address without the query, and the query's referral link.
std::string LastPage(ReferralHandler& panel) {
    // An empty result covers three cases alike: no web view on the panel, a native view of another
    // type, and a history with nothing in it. The entry is returned with its query still attached,
    // because ReferralStep reads the referral link out of it.
    auto* view = panel.webView ? dynamic_cast<platform::webview::DeviceWebView*>(panel.webView->NativeView()) : nullptr;
    return view && !view->history().empty() ? view->history().back() : std::string();
}

// Cuts at the first '?', so "page?x=1" becomes "page". Without a '?' find returns npos and substr
// gives back the whole address.
std::string WithoutQuery(const std::string& page) { return page.empty() ? "none" : page.substr(0, page.find('?')); }

// Opens one of the panel's pages with its button and waits until it shows.
rt::Task<bool> OpenPage(engine::Ref<ReferralHandler> panel, std::string button, int limit) {
    // Counted before the press, so that a page left by an earlier opening cannot pass for the new
    // one: with 1 entry now, the wait below needs at least 2.
    const size_t pages = [&] {
        auto* view = dynamic_cast<platform::webview::DeviceWebView*>(panel->webView->NativeView());
        return view ? view->history().size() : 0;
    }();
    Press(button);
    std::function<bool()> shown = [panel, pages] {
        // A panel that is gone ends the wait at once instead of using up the limit; the final
        // co_return turns that into false.
        if (!panel) return true;
        auto* view = dynamic_cast<platform::webview::DeviceWebView*>(panel->webView->NativeView());
        // Pending work has to complete first. After that a closed panel also ends the wait, while
        // an open one still needs a new history entry and a visible web view.
        return panel->pending.IsCompleted() && (!panel->IsPanelOpen() || (view && view->history().size() > pages &&
                                                                           panel->webView->WebViewVisible()));
    };
    auto waiting = WaitFrames(std::move(shown), limit);
    bool done = co_await waiting;
    // The wait also succeeds when the panel is gone or closed, so both are tested again; true
    // means the panel is open on a new page.
    co_return done && panel && panel->IsPanelOpen();
}

rt::Task<bool> Close(engine::Ref<ReferralHandler> panel, int limit) {
    panel->OnCloseReferralWebviewButtonPressed();
    // Closed takes both conditions, so that the next OpenPage does not start while the panel's
    // work is still running. A panel that is gone counts as closed.
    std::function<bool()> closed = [panel] { return !panel || (!panel->IsPanelOpen() && panel->pending.IsCompleted()); };
    auto closing = WaitFrames(std::move(closed), limit);
    bool shut = co_await closing;
    co_return shut;
}

} // namespace

// The two parts run in turn on the same panel, each under its own flag, so the first must close
// the panel before the second opens it. A failure is thrown and leaves the rest of the step
// undone.
rt::BoundTask<> DevelopmentSession::ReferralStep(engine::Ref<DevelopmentSession> self) {
    using VantorSDK::Scripts::UI::UIController;
    // Both singletons are looked up again on each poll, since either may still be null in the
    // first frames.
    std::function<bool()> ready = [] {
        auto* ui = UIController::Instance();
        auto* panel = ReferralHandler::Instance();
        return ui && ui->GetCurrentView() == UIController::View::Dashboard && panel && panel->referralLedgerButton &&
               panel->referralLedgerButton->interactable();
    };
    auto settling = WaitFrames(std::move(ready), self->stepFrameLimit);
    bool settled = co_await settling;
    if (!settled) throw rt::TimeoutException("the dashboard's referral buttons did not become pressable");
    engine::Ref<ReferralHandler> panel(ReferralHandler::Instance());

    if (self->referral) {
        // The wait above only proved the ledger button, so this one is checked separately, before
        // OpenPage would press it.
        if (!panel->referralDetailsButton->gameObject()->activeInHierarchy())
            throw rt::InvalidOperationException("the referral details button is hidden (\"enable_referrals\" is off)");
        auto opening = OpenPage(panel, "Referral Details Button", self->stepFrameLimit);
        bool open = co_await opening;
        if (!open) throw rt::InvalidOperationException("the referral details did not show: " + ShownAlertTitle());
        // Kept whole because the query is needed for the link below; only the reported text is
        // shortened.
        const std::string page = LastPage(*panel.Get());
        self->Say("referral details show " + WithoutQuery(page));
        // The page's share button posts the link the page was given.
        std::string link;
        VantorSDK::Scripts::DeepLinking::DeepLinkInfo::Create(page).TryGetValue("referralUrl", link);
        panel->webView->OnJavascriptMessage(nlohmann::ordered_json{{"action", "shareReferralUrl"}, {"referralUrl", link}}.dump());
        std::function<bool()> shared = [panel] { return !panel || panel->pending.IsCompleted(); };
        auto sharing = WaitFrames(std::move(shared), self->stepFrameLimit);
        bool done = co_await sharing;
        auto* sheet = dynamic_cast<platform::share::LocalShareSheet*>(platform::share::ShareSheet::Current().get());
        // A completed wait does not prove that something was shared: the current sheet must also
        // be the local one, since the cast gives null for another kind, and it must hold a last
        // share.
        if (!done || !sheet || !sheet->Last()) throw rt::InvalidOperationException("the page's share button shared nothing");
        self->Say("shared \"" + sheet->Last()->title + "\": " + sheet->Last()->text);
        auto closing = Close(panel, self->stepFrameLimit);
        bool shut = co_await closing;
        if (!shut) throw rt::TimeoutException("the referral panel did not close");
        self->Say("closed the referral details");
    }
    if (self->ledger) {
        auto opening = OpenPage(panel, "Points History Button", self->stepFrameLimit);
        bool open = co_await opening;
        if (!open) throw rt::InvalidOperationException("the points history did not show: " + ShownAlertTitle());
        self->Say("points history shows " + WithoutQuery(LastPage(*panel.Get())));
        auto closing = Close(panel, self->stepFrameLimit);
        bool shut = co_await closing;
        if (!shut) throw rt::TimeoutException("the points history did not close");
        self->Say("closed the points history");
    }
}

} // namespace app
