#include "app/DashboardReader.h"

#include "platform/notifications/LocalNotifications.h"
#include "sdk/Scripts/CrossPromotion/CrossPromotionCheck.h"
#include "sdk/Scripts/Dashboard/DashboardManager.h"
#include "sdk/Streak/Scripts/UI/StreakPointPanelDisplay.h"

#include <algorithm>

namespace app {

using VantorSDK::Scripts::Dashboard::DashboardManager;

namespace {

bool Shows(const DashboardManager::GameObjectRef& object) { return object && object->activeInHierarchy(); }

bool AnyShows(const std::vector<DashboardManager::GameObjectRef>& objects) {
    return std::any_of(objects.begin(), objects.end(), [](const auto& o) { return Shows(o); });
}

std::string TextOf(const DashboardManager::TextRef& text) { return text ? text->text() : std::string(); }

std::string CashOutState(const DashboardManager& d) {
    if (Shows(d.CashOutAuthButton)) return "sign in";
    if (AnyShows(d.CashOutButtons)) return "available";
    if (!AnyShows(d.CashOutUnavailableButtons)) return "none";
    if (AnyShows(d.CashOutNotEnoughPoints)) return "not enough points";
    if (AnyShows(d.CashOutProcessing)) return "processing";
    if (AnyShows(d.CashOutComplete)) return "completed";
    if (AnyShows(d.CashOutTimers)) {
        std::string countdown;
        for (const auto& text : d.CashOutResetTime)
            if (text && text->gameObject()->activeInHierarchy()) countdown = text->text();
        return "waiting " + countdown;
    }
    return "unavailable";
}

} // namespace

std::optional<DashboardState> DashboardReader::Read() {
    auto* d = DashboardManager::Instance();
    if (!d) return std::nullopt;
    DashboardState state;
    state.layout = Shows(d->SignedOutButtonContainer) && !Shows(d->SignedInButtonContainer) ? "signed out" : "signed in";
    if (Shows(d->LoyaltyPoints)) state.points = TextOf(d->LoyaltyPointsTotal);
    if (Shows(d->StaminaBar)) state.partyPower = TextOf(d->StaminaTotal);
    if (Shows(d->Multiplier)) state.multiplier = TextOf(d->MultiplierAmount);
    state.cashOut = CashOutState(*d);
    state.playButton = Shows(d->PlayButtonAd) ? "watch advert" : Shows(d->PlayButtonFree) ? "free" : "none";
    if (Shows(d->PlayResetTimer)) state.playLock = TextOf(d->TimerText);
    for (const auto& n : platform::notifications::LocalNotifications::Pending()) state.notifications.push_back(n.id);
    using VantorSDK::Streak::Scripts::UI::StreakPointPanelDisplay;
    if (auto* panel = engine::Object::FindObjectOfType<StreakPointPanelDisplay>(); panel && panel->gameObject()->activeInHierarchy())
        state.streak = (panel->tierText ? panel->tierText->text() : std::string()) + ", " +
                       (panel->pointsText ? panel->pointsText->text() : std::string()) + " streak points, " +
                       (panel->CanCollect() ? "collectable now" : "not collectable yet");
    using VantorSDK::Scripts::CrossPromotion::CrossPromotionCheck;
    if (CrossPromotionCheck::IsCreated() && CrossPromotionCheck::Instance()->BannersReady())
        for (const auto& game : CrossPromotionCheck::Instance()->SmallBannerList())
            state.promotedGames.push_back(game.BundleId().value_or(""));
    return state;
}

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
    for (size_t i = 0; i < notifications.size(); ++i) line += (i ? ", " : " ") + std::to_string(notifications[i]);
    if (streak) line += ", streak " + *streak;
    if (!promotedGames.empty()) line += ", promoted games";
    for (size_t i = 0; i < promotedGames.size(); ++i) line += (i ? ", " : " ") + promotedGames[i];
    return line;
}

} // namespace app
