// The session's cross-promotion step: the dashboard's carousel swiped as a finger would drag it, a
// more-games banner and the polaroid card tapped, each reporting what was launched or opened.
#include "app/DevelopmentSession.h"
#include "app/SessionSteps.h"

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/input/DragGesture.h"
#include "platform/android/AndroidNative.h"
#include "platform/android/HostAndroidNative.h"
#include "runtime/Exceptions.h"
#include "sdk/Scripts/CrossPromotion/Banner.h"
#include "sdk/Scripts/CrossPromotion/CrossPromotion.h"
#include "sdk/Scripts/CrossPromotion/CrossPromotionCheck.h"
#include "sdk/Scripts/CrossPromotion/CrossPromotionContainer.h"
#include "sdk/Scripts/CrossPromotion/Polaroid.h"
#include "sdk/Scripts/CrossPromotion/PolaroidAd.h"
#include "sdk/Scripts/CrossPromotion/ScrollSnapRect.h"
#include "sdk/Scripts/CrossPromotion/VantorGamesHandler.h"

#include <cmath>

namespace app {

namespace CrossPromotion = VantorSDK::Scripts::CrossPromotion;

namespace {
using namespace steps;

// What a tap made leave the app: the packages started and the addresses opened since the marks.
struct Departures {
    // Both marks are taken by the default initialisers at the moment a Departures is constructed,
    // so it has to be declared directly before the click it measures. Anything launched or opened
    // earlier lies below the marks and is left out.
    size_t started = platform::android::AndroidNative::Host()->StartedPackages().size();
    size_t opened = engine::Application::openedURLs().size();

    // Walks both host lists from their marks to their ends, launches first and addresses second,
    // so the text does not tell whether a launch came before an opening. With a mark of 2 and
    // three packages now started, only index 2 is named.
    std::string Since() const {
        std::string what;
        const auto& started = platform::android::AndroidNative::Host()->StartedPackages();
        // The local list hides the member of the same name, so this-> is what makes the loop start
        // at the mark.
        for (size_t i = this->started; i < started.size(); ++i) what += (what.empty() ? "" : ", ") + ("launched " + started[i]);
        const auto& urls = engine::Application::openedURLs();
        for (size_t i = this->opened; i < urls.size(); ++i) what += (what.empty() ? "" : ", ") + ("opened " + urls[i]);
        return what.empty() ? "nothing launched or opened" : what;
    }
};
} // namespace

// "next" and "prev" are a short fast swipe (300 units in 0.1 s); "DX:SECONDS" a drag of DX units (negative
// towards the next page) over SECONDS of game time.
bool DevelopmentSession::ParseSwipe(const std::string& text, float& dx, double& seconds) {
    if (text == "next" || text == "prev") {
        dx = text == "next" ? -300.0f : 300.0f;
        seconds = 0.1;
        return true;
    }
    // A text without a colon that is not one of the two words is refused here. For "-300:0.1" the
    // colon is at 4, stof reads 4 characters, and the results are -300 and 0.1.
    const auto colon = text.find(':');
    if (colon == std::string::npos) return false;
    try {
        size_t used = 0;
        // stof stops quietly at the first character it cannot use, so the count it read is
        // compared with the length of the part; "12x:1" reads 2 of 3 characters and is refused.
        dx = std::stof(text.substr(0, colon), &used);
        if (used != colon) return false;
        const std::string rest = text.substr(colon + 1);
        seconds = std::stod(rest, &used);
        if (used != rest.size()) return false;
    } catch (const std::exception&) {
        // Reached when a part holds no number or one out of range. dx may already have been
        // overwritten by then, so the outputs mean something only when true is returned.
        return false;
    }
    // stof and stod also accept "nan" and "inf", hence the finite tests. Zero and ten seconds are
    // both allowed, and the distance is bounded in either direction.
    return std::isfinite(dx) && std::isfinite(seconds) && seconds >= 0 && seconds <= 10 && std::fabs(dx) <= 100000;
}

// self is taken by value so that the coroutine's frame holds its own reference across the waits.
// The order is fixed: polaroid, then banner, then the swipes in their listed order.
rt::BoundTask<> DevelopmentSession::CrossPromotionStep(engine::Ref<DevelopmentSession> self) {
    if (self->swipes.empty() && self->tapBanner == 0 && !self->tapPolaroid) co_return;
    // The list, the polaroid's fetch and the panel's build end before anything is pressed.
    auto settled = WaitFrames(
        [] {
            auto* slot = engine::Object::FindObjectOfType<CrossPromotion::PolaroidAd>();
            auto* panel = engine::Object::FindObjectOfType<CrossPromotion::VantorGamesHandler>();
            const bool listed = CrossPromotion::CrossPromotionCheck::IsCreated() &&
                                CrossPromotion::CrossPromotionCheck::Instance()->pending.IsCompleted();
            // A polaroid slot or panel that does not exist does not hold up the wait, but a slot
            // that exists must have started its fetch as well as ended it.
            return listed && (!slot || (slot->pending && slot->pending.IsCompleted())) &&
                   (!panel || (panel->moreVantorGamesButton && panel->moreVantorGamesButton->activeSelf()));
        },
        self->stepFrameLimit);
    // Running out of frames is only reported, since each part below checks the objects it needs
    // before pressing them.
    bool ready = co_await settled;
    if (!ready) self->Say("cross promotion: not everything came within the step's frames");

    if (self->tapPolaroid) {
        auto* card = engine::Object::FindObjectOfType<CrossPromotion::Polaroid>();
        if (!card || !card->button) {
            self->Say("polaroid: none shown");
        } else {
            Departures before;
            card->button->Click();
            self->Say("polaroid tapped: " + before.Since());
        }
    }

    if (self->tapBanner > 0) {
        engine::Ref<CrossPromotion::VantorGamesHandler> panel(engine::Object::FindObjectOfType<CrossPromotion::VantorGamesHandler>());
        // The groups are flattened into one list in their order, with null rects skipped, and
        // tapBanner counts through that list from 1. With groups of three and two, banner 4 is the
        // first of the second group.
        std::vector<engine::Ref<CrossPromotion::Banner>> banners;
        if (panel)
            for (const auto& group : panel->bannerGroups())
                for (const auto& rect : group)
                    if (rect) banners.emplace_back(rect->gameObject()->GetComponent<CrossPromotion::Banner>());
        if (!panel || !panel->moreVantorGamesButton || !panel->moreVantorGamesButton->activeSelf()) {
            self->Say("more games: the panel's button is not shown");
        } else if (static_cast<size_t>(self->tapBanner) > banners.size()) {
            self->Say("more games: there is no banner " + std::to_string(self->tapBanner) + " of " + std::to_string(banners.size()));
        } else {
            panel->moreVantorGamesButton->GetComponent<engine::Button>()->Click();
            // The panel gets a second after its button is pressed before a banner in it is tapped.
            rt::Task<> popped = rt::Delay(1000);
            co_await popped;
            // tapBanner is at least 1 and at most the list's size here, so the index runs from 0
            // to size - 1.
            auto banner = banners[static_cast<size_t>(self->tapBanner - 1)];
            // Marked after the delay, so that only what the banner's own click causes is reported.
            Departures before;
            if (banner && banner->bannerBtn) banner->bannerBtn->Click();
            auto* window = engine::GameObject::Find(CrossPromotion::Banner::kMoreGamesWindow);
            self->Say("more games banner " + std::to_string(self->tapBanner) + " tapped: " + before.Since() +
                      (window ? "" : ", the panel closed"));
        }
    }

    for (const std::string& swipe : self->swipes) {
        // Looked up afresh for each swipe, because the waits of the swipe before may have seen the
        // carousel go. When it is not shown, the break drops the remaining swipes but still
        // reaches the dashboard line below.
        engine::Ref<CrossPromotion::CrossPromotionContainer> slot(engine::Object::FindObjectOfType<CrossPromotion::CrossPromotionContainer>());
        auto* carousel = slot ? slot->GetComponentInChildren<CrossPromotion::CrossPromotion>(true) : nullptr;
        if (!slot || !slot->container || !slot->container->activeInHierarchy() || !carousel || !carousel->scroll ||
            !carousel->scroll->initialized()) {
            self->Say("carousel: not shown (it shows while the play button is locked)");
            break;
        }
        engine::Ref<CrossPromotion::ScrollSnapRect> pager = carousel->scroll;
        float dx = 0;
        double seconds = 0;
        ParseSwipe(swipe, dx, seconds);
        engine::DragGesture drag(pager->gameObject());
        drag.Begin();
        // The drag rests at its start for the whole duration and then covers the full distance in
        // one move, so the time between the two moves is what makes a swipe fast or slow.
        drag.Move({0, 0});
        rt::Task<> dragging = rt::Delay(seconds * 1000);
        co_await dragging;
        // The pager may be destroyed during the wait. Returning here also skips the dashboard line
        // at the end.
        if (!pager) co_return;
        drag.Move({dx, 0});
        drag.End();
        // The page is read only after snapping ends, as it could still change before that. The
        // result of the wait is not used, so at the frame limit the page current at that moment is
        // reported.
        auto snapped = WaitFrames([pager] { return !pager || !pager->snapping(); }, self->stepFrameLimit);
        co_await snapped;
        if (!pager) co_return;
        self->Say("carousel swiped " + swipe + ": page " + std::to_string(pager->currentPage() + 1) + " of " +
                  std::to_string(pager->pageCount()));
    }
    self->_dashboardLineDue = true;
    self->SayDashboard();
}

} // namespace app
