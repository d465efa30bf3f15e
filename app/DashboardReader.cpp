/*
 * Takes a snapshot of the open dashboard by asking its scene objects which are active and what
 * text they carry, and turns that snapshot into one line of text. Read fills a DashboardState
 * through the local helpers, and Line later works from the stored values alone, without touching
 * the scene. Nothing is kept between calls, so a text the dashboard has not written yet is read as
 * empty, and a caller who needs it has to read again.
 */
#include "app/DashboardReader.h"

#include "platform/notifications/LocalNotifications.h"
#include "sdk/Scripts/CrossPromotion/Banner.h"
#include "sdk/Scripts/CrossPromotion/CrossPromotion.h"
#include "sdk/Scripts/CrossPromotion/CrossPromotionCheck.h"
#include "sdk/Scripts/CrossPromotion/CrossPromotionContainer.h"
#include "sdk/Scripts/CrossPromotion/Polaroid.h"
#include "sdk/Scripts/CrossPromotion/ScrollSnapRect.h"
#include "sdk/Scripts/CrossPromotion/VantorGamesHandler.h"
#include "sdk/Scripts/Dashboard/DashboardManager.h"
#include "sdk/Scripts/Data/UserDataManager.h"
#include "sdk/Streak/Scripts/Data/StreakTheme.h"
#include "sdk/Streak/Scripts/UI/StreakPointPanelDisplay.h"

#include <algorithm>
#include <filesystem>

namespace app {

using VantorSDK::Scripts::Dashboard::DashboardManager;

namespace {

// A reference that is not set counts as hidden, so callers need no null check of their own. The
// state in the hierarchy is asked for, so an object under a hidden parent counts as hidden too.
bool Shows(const DashboardManager::GameObjectRef& object) { return object && object->activeInHierarchy(); }

// One visible object is enough; an empty list counts as hidden.
bool AnyShows(const std::vector<DashboardManager::GameObjectRef>& objects) {
    return std::any_of(objects.begin(), objects.end(), [](const auto& o) { return Shows(o); });
}

std::string TextOf(const DashboardManager::TextRef& text) { return text ? text->text() : std::string(); }

// The first match wins, so the order matters: the sign-in button outranks everything, and one
// usable cash-out button outranks the reasons for unavailable ones. The reasons are looked at only
// while an unavailable button shows, and "unavailable" is the answer when none of them does.
std::string CashOutState(const DashboardManager& d) {
    if (Shows(d.CashOutAuthButton)) return "sign in";
    if (AnyShows(d.CashOutButtons)) return "available";
    if (!AnyShows(d.CashOutUnavailableButtons)) return "none";
    if (AnyShows(d.CashOutNotEnoughPoints)) return "not enough points";
    if (AnyShows(d.CashOutProcessing)) return "processing";
    if (AnyShows(d.CashOutComplete)) return "completed";
    if (AnyShows(d.CashOutTimers)) {
        std::string countdown;
        // The last visible countdown is the one kept. With "3h " on it the state reads "waiting 3h
        // "; with no visible text it is just "waiting ".
        for (const auto& text : d.CashOutResetTime)
            if (text && text->gameObject()->activeInHierarchy()) countdown = text->text();
        return "waiting " + countdown;
    }
    return "unavailable";
}

namespace CrossPromotion = VantorSDK::Scripts::CrossPromotion;

// Gives none unless the container exists, its carousel is active and enabled, and the scroll has
// been initialised, so a page is reported only for a carousel that is up.
std::optional<std::string> CarouselOf() {
    auto* slot = engine::Object::FindObjectOfType<CrossPromotion::CrossPromotionContainer>();
    auto* carousel = slot ? slot->GetComponentInChildren<CrossPromotion::CrossPromotion>(true) : nullptr;
    if (!carousel || !carousel->isActiveAndEnabled() || !carousel->scroll || !carousel->scroll->initialized()) return std::nullopt;
    // The slides follow the list: a playing slide is named by the game it promotes.
    const auto& videos = CrossPromotion::CrossPromotionCheck::Instance()->VideoList();
    // Player i belongs to entry i of the video list. A player beyond the end of the list is named
    // by its file instead, so a URL ending in "/kite-run.mp4" gives "kite-run.mp4". If several
    // play at once the last one is named, and "nothing" stays when none does.
    std::string playing = "nothing";
    const auto& players = carousel->videoPlayers();
    for (size_t i = 0; i < players.size(); ++i)
        if (players[i] && players[i]->isPlaying())
            playing = i < videos.size() ? videos[i].BundleId().value_or("") : std::filesystem::path(players[i]->url()).filename().string();
    // The scroll counts pages from 0: current page 0 with two pages reads "page 1 of 2".
    return "page " + std::to_string(carousel->scroll->currentPage() + 1) + " of " + std::to_string(carousel->scroll->pageCount()) +
           " playing " + playing;
}

std::optional<std::string> PolaroidOf() {
    auto* card = engine::Object::FindObjectOfType<CrossPromotion::Polaroid>();
    if (!card || !card->gameObject()->activeInHierarchy()) return std::nullopt;
    // A missing label still prints as a pair of quotes, so the three texts keep their places in
    // the line.
    auto text = [](const auto& label) { return "\"" + (label ? label->text() : std::string()) + "\""; };
    return text(card->top) + " " + text(card->bottomLeft) + " " + text(card->bottomRight) + " (" + card->display() + ")";
}

// An absent panel and a hidden button both give an empty result. Entries without a Banner are
// skipped, but their group is still added, so the group positions match the panel's and a group
// without banners prints as "[]".
std::vector<std::vector<std::string>> MoreGamesOf() {
    std::vector<std::vector<std::string>> groups;
    auto* panel = engine::Object::FindObjectOfType<CrossPromotion::VantorGamesHandler>();
    if (!panel || !panel->moreVantorGamesButton || !panel->moreVantorGamesButton->activeInHierarchy()) return groups;
    for (const auto& group : panel->bannerGroups()) {
        std::vector<std::string> banners;
        for (const auto& rect : group) {
            auto* banner = rect ? rect->gameObject()->GetComponent<CrossPromotion::Banner>() : nullptr;
            if (banner)
                banners.push_back((banner->bannerBtnLabel ? banner->bannerBtnLabel->text() : std::string()) + " " + banner->bundleId());
        }
        groups.push_back(std::move(banners));
    }
    return groups;
}

} // namespace

// Gives none only when there is no dashboard manager; hidden widgets leave their fields at their
// defaults.
std::optional<DashboardState> DashboardReader::Read() {
    auto* d = DashboardManager::Instance();
    if (!d) return std::nullopt;
    DashboardState state;
    // "signed out" needs the signed-out container alone; with both containers visible, or neither,
    // the layout reads "signed in".
    state.layout = Shows(d->SignedOutButtonContainer) && !Shows(d->SignedInButtonContainer) ? "signed out" : "signed in";
    if (Shows(d->LoyaltyPoints)) state.points = TextOf(d->LoyaltyPointsTotal);
    if (Shows(d->StaminaBar)) state.partyPower = TextOf(d->StaminaTotal);
    if (Shows(d->Multiplier)) state.multiplier = TextOf(d->MultiplierAmount);
    state.cashOut = CashOutState(*d);
    // The advert button takes precedence if both buttons show.
    state.playButton = Shows(d->PlayButtonAd) ? "watch advert" : Shows(d->PlayButtonFree) ? "free" : "none";
    // The lock is set as soon as the timer shows, even while its text is still empty.
    // DevelopmentSession waits for a lock with text before it reports the line, so an empty lock
    // must not be turned into none here.
    if (Shows(d->PlayResetTimer)) state.playLock = TextOf(d->TimerText);
    for (const auto& n : platform::notifications::LocalNotifications::Pending()) state.notifications.push_back(n.id);
    using VantorSDK::Streak::Scripts::UI::StreakPointPanelDisplay;
    if (auto* panel = engine::Object::FindObjectOfType<StreakPointPanelDisplay>(); panel && panel->gameObject()->activeInHierarchy()) {
        // The tier the panel's badge shows, by its title in the theme, and whether the configuration's
        // points can be collected.
        VantorSDK::Streak::Scripts::Data::StreakTheme* theme = nullptr;
        // The result is not checked here; the theme starts as null and is tested before the title
        // is read.
        VantorSDK::Streak::Scripts::Data::StreakTheme::TryRetrieve(theme);
        auto* users = VantorSDK::Scripts::Data::UserDataManager::Instance();
        auto urc = users ? users->UserRewardConfig : nullptr;
        const auto streak = urc ? urc->StreakConfig : nullptr;
        const bool collectable = streak && streak->CanRedeem();
        // The current level is asked for only when the streak configuration is not empty. Without
        // a theme or a streak the title is empty and the text begins with ", ".
        const std::string title = theme && streak && !streak->IsEmpty() ? theme->GetTierTitle(streak->CurrentLevel().Level) : "";
        state.streak = title + ", " +
                       (panel->streakPointsText ? panel->streakPointsText->text() : std::string()) + " streak points, " +
                       (collectable ? "collectable now" : "not collectable yet");
    }
    using VantorSDK::Scripts::CrossPromotion::CrossPromotionCheck;
    // The list stays empty until the banners are ready. A game without a bundle id still adds an
    // empty entry, so the number of entries equals the number of banners.
    if (CrossPromotionCheck::IsCreated() && CrossPromotionCheck::Instance()->BannersReady())
        for (const auto& game : CrossPromotionCheck::Instance()->SmallBannerList())
            state.promotedGames.push_back(game.BundleId().value_or(""));
    state.carousel = CarouselOf();
    state.polaroid = PolaroidOf();
    state.moreGames = MoreGamesOf();
    return state;
}

// Layout, multiplier, cash-out, play button and notifications are printed every time, with "none"
// for a missing multiplier or an empty notification list; the other parts appear only when they
// hold something. DevelopmentRun_test searches the program's output for pieces of this line, such
// as "more games [Play Now com.vantor.wallet]", so a change of wording or separators has to be
// made there too.
std::string DashboardState::Line() const {
    std::string line = layout;
    if (!points.empty()) line += ", points " + points;
    if (!partyPower.empty()) line += ", party power " + partyPower;
    line += ", multiplier " + multiplier.value_or("none");
    line += ", cash-out " + cashOut;
    line += ", play button " + playButton;
    if (playLock) line += " (locked for " + *playLock + ")";
    line += ", notifications";
    if (notifications.empty()) line += " none";
    // The first id follows a space and later ones a comma, so ids 2 and 3 give "notifications 2,
    // 3".
    for (size_t i = 0; i < notifications.size(); ++i) line += (i ? ", " : " ") + std::to_string(notifications[i]);
    if (streak) line += ", streak " + *streak;
    if (!promotedGames.empty()) line += ", promoted games";
    for (size_t i = 0; i < promotedGames.size(); ++i) line += (i ? ", " : " ") + promotedGames[i];
    if (carousel) line += ", carousel " + *carousel;
    if (polaroid) line += ", polaroid " + *polaroid;
    if (!moreGames.empty()) line += ", more games";
    for (const auto& group : moreGames) {
        line += " [";
        for (size_t i = 0; i < group.size(); ++i) line += (i ? ", " : "") + group[i];
        line += "]";
    }
    return line;
}

} // namespace app
