/*
 * Turns a quest configuration into a list of cards and gives each card the command behind its
 * "Play" button. SetupAsync hands over to BuildAsync, which either keeps the present cards or
 * empties the container, sorts the quests, creates a card with its command for each non-null quest
 * and awaits the setups together. New cards join the list's own collection once those setups
 * succeed, so until then ClaimAll and SetAllowedToEnterGame do not reach them. The commands look
 * at dashboard, sign-in and party power when they run, not when the cards are built.
 */
#include "sdk/Streak/Scripts/UI/Quest/QuestListDisplay.h"

#include "SharedSDK/Scripts/Extensions/TransformExtensions.h"
#include "SharedSDK/Scripts/Framework/Command.h"
#include "SharedSDK/Scripts/Utility/UrlGuard.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "runtime/Enum.h"
#include "runtime/Exceptions.h"
#include "sdk/Scripts/Dashboard/DashboardManager.h"
#include "sdk/Scripts/Data/Model/UserRewardConfig.h"
#include "sdk/Scripts/Data/UserDataManager.h"
#include "sdk/Scripts/DeepLinking/AppRedirect.h"
#include "sdk/Scripts/Logging/LogPrefixer.h"
#include "sdk/Scripts/Logging/LogRedaction.h"
#include "sdk/Scripts/Logging/ULog.h"
#include "sdk/Scripts/General/Alert.h"
#include "sdk/Streak/Scripts/UI/Quest/QuestDisplay.h"

#include <algorithm>

namespace VantorSDK::Streak::Scripts::UI {

namespace {

using SharedSDK::Scripts::Framework::Command;
using VantorSDK::Scripts::Data::Model::QuestConfig;
using VantorSDK::Scripts::Logging::ULog;

VantorSDK::Scripts::Logging::LogPrefixer& Log() { return VantorSDK::Scripts::Logging::LogPrefixer::Get<QuestListDisplay>(); }

// Quests without an id get the same fallback text, so they share one key in the sorting order.
std::string IdOf(const Data::IndividualQuestConfig& quest) { return quest.QuestId().value_or(""); }

} // namespace

// The flag is stored as well as passed on, because BuildAsync applies the stored value to the
// cards it creates later. A reference whose card has gone tests false and is skipped.
void QuestListDisplay::SetAllowedToEnterGame(bool allowed) {
    _allowedToEnterGame = allowed;
    for (const auto& card : _questDisplays)
        if (card) card->SetAllowedToEnterGame(allowed);
}

// Exactly one of the two containers is meant to be active, so content is switched the opposite way
// to loading. Either may be unset.
void QuestListDisplay::SetLoadingIndicatorsShown(bool shown) {
    _loadingIndicatorsShown = shown;
    if (questContainerLoading) questContainerLoading->gameObject()->SetActive(shown);
    if (questContainerContent) questContainerContent->gameObject()->SetActive(!shown);
}

void QuestListDisplay::ClaimAll() {
    Log().Log("Claiming all quests");
    for (const auto& card : _questDisplays)
        if (card) card->AttemptClaim();
}

std::map<std::string, int> QuestListDisplay::SortingOrder(const QuestConfig& config) {
    std::vector<const Data::IndividualQuestConfig*> sorted;
    for (const auto& quest : config.Quests)
        if (quest) sorted.push_back(quest.get());
    // The sort has to be stable, since full ties keep the configuration's order. With A 5/5
    // claimed, B 3/5, C 0/1 and D 1/5 the result is C, D, B, A. Two claimed quests skip the
    // progress comparison and go straight to the requirement.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto* a, const auto* b) {
        if (a->Claimed() != b->Claimed()) return !a->Claimed();
        if (!a->Claimed() && a->Progress() != b->Progress()) return a->Progress() < b->Progress();
        return a->RequiredProgress() < b->RequiredProgress();
    });
    std::map<std::string, int> order;
    // Quests with the same id end up with one entry holding the last of their positions.
    for (std::size_t i = 0; i < sorted.size(); ++i) order[IdOf(*sorted[i])] = static_cast<int>(i);
    return order;
}

QuestListDisplay::CommandPtr QuestListDisplay::CreateEnterGameCommand(QuestType questType, CommandPtr closeStreakWindow) {
    return std::make_shared<Command>([questType, closeStreakWindow] {
        using VantorSDK::Scripts::Dashboard::DashboardManager;
        // Checked when the button is pressed, because the same card can be used with or without a
        // dashboard. Without one, closing the window is the whole effect and no event is logged.
        if (!DashboardManager::IsCreated()) {
            Log().LogWarning("User wants to enter game, but not in dashboard. Hide window instead");
            if (closeStreakWindow) closeStreakWindow->Execute();
            return;
        }
        auto* users = VantorSDK::Scripts::Data::UserDataManager::Instance();
        auto config = users ? users->UserRewardConfig : nullptr;
        // The party power check applies when a user is signed in and a reward configuration is
        // loaded; otherwise the play request goes on. A value of 0 or less stops here with an
        // alert, before the analytics event.
        if (users && users->IsSignedIn() && config && config->PartyPower <= 0) {
            auto alert = std::make_shared<VantorSDK::Scripts::Popups::Alert>("Error", kNO_MORE_PARTY_POWER, true);
            alert->SetPositiveButton("Okay", nullptr, true);
            alert->Show();
            return;
        }
        ULog::LogEvent("launched_quest", "quest_type", rt::EnumToString(questType));
        DashboardManager::Instance()->OnPlayButtonPressed();
    });
}

QuestListDisplay::CommandPtr QuestListDisplay::CreateCommandForQuest(std::shared_ptr<Data::IndividualQuestConfig> quest,
                                                                     CommandPtr closeStreakWindow) {
    if (!quest) throw rt::ArgumentNullException("quest");
    const auto& parameters = quest->TypeSpecificParameters();
    switch (quest->Type()) {
    case QuestType::PlayAnyGame: return CreateEnterGameCommand(QuestType::PlayAnyGame, std::move(closeStreakWindow));
    case QuestType::LaunchGame: {
        const std::string bundleId = parameters.BundleId.value_or("");
        const std::string landingUrl = parameters.LandingUrl.value_or("");
        const std::string id = IdOf(*quest);
        // A launch quest that names the running app becomes an ordinary "enter game", reported as
        // PlayingTargetedGame so that analytics can tell it from PlayAnyGame. The identifier
        // comparison happens when the command runs.
        auto enterGame = CreateEnterGameCommand(QuestType::PlayingTargetedGame, closeStreakWindow);
        return std::make_shared<Command>([bundleId, landingUrl, id, enterGame] {
            if (bundleId == engine::Application::identifier()) {
                Log().Log("Quest: launch game " + id + " (which is us)");
                enterGame->Execute();
                return;
            }
            Log().Log("Quest: launch game " + id);
            ULog::LogEvent("launched_quest", "quest_type", "LaunchGame");
            VantorSDK::Scripts::DeepLinking::AppRedirect::OpenAppOrStoreLink(bundleId, landingUrl, false);
        });
    }
    case QuestType::LaunchUrl: {
        const std::string url = parameters.Url.value_or("");
        return std::make_shared<Command>([url] {
            // The log lines use this form without query values, while OpenURL gets the full
            // address.
            const std::string shown = VantorSDK::Scripts::Logging::LogRedaction::WithoutQueryValues(url);
            // The page comes from the server: only a web address is opened.
            if (!SharedSDK::Scripts::Utility::UrlGuard::IsWebAddress(url)) {
                Log().LogError("will not open the quest's page '" + shown + "': only web addresses are opened");
                return;
            }
            Log().Log("Quest: open url " + shown);
            ULog::LogEvent("launched_quest", "quest_type", "LaunchUrl");
            engine::Application::OpenURL(url);
        });
    }
    // This type serves as an analytics label for launch quests aimed at this app. A quest that
    // itself carries it has no action and falls through to the exception below.
    case QuestType::PlayingTargetedGame: break;
    }
    throw rt::ArgumentOutOfRangeException("questType", "a quest of type " + rt::EnumToString(quest->Type()) + " has no action");
}

rt::Task<> QuestListDisplay::SetupAsync(QuestConfigPtr questConfig, CommandPtr closeStreakWindow, bool,
                                        Data::QuestClaimAttemptEventHandler onQuestClaimAttempt,
                                        Data::QuestClaimedEventHandler onQuestClaimed, PreviousProgressGetter previousProgressGetter) {
    // Every rebuild makes a fresh sorting order, which is all that creating the window asks for.
    return BuildAsync(engine::Ref<QuestListDisplay>(this), std::move(questConfig), std::move(closeStreakWindow),
                      std::move(onQuestClaimAttempt), std::move(onQuestClaimed), std::move(previousProgressGetter));
}

rt::BoundTask<> QuestListDisplay::BuildAsync(engine::Ref<QuestListDisplay> self, QuestConfigPtr questConfig, CommandPtr closeStreakWindow,
                                             Data::QuestClaimAttemptEventHandler onQuestClaimAttempt,
                                             Data::QuestClaimedEventHandler onQuestClaimed, PreviousProgressGetter previousProgressGetter) {
    // Quest configurations have no value equality: only the very same object before its reset is unchanged.
    const bool unchanged = self->_currentQuestConfig && questConfig && self->_currentQuestConfig == questConfig &&
                           !(questConfig->NextResetTimeUtc < engine::WallClock::UtcNow());
    // The configuration must be the same object, and its reset time must not lie in the past. A
    // null configuration does not count as unchanged, so it goes on to clear the list.
    if (unchanged) {
        Log().Log("No changes to quests; skip UI update");
        self->SetLoadingIndicatorsShown(false);
        co_return;
    }
    // A failure is held here and rethrown at the end, so that the loading indicator is switched
    // off on the failing path too.
    std::exception_ptr failure;
    std::vector<engine::Ref<QuestDisplay>> cards;
    std::vector<rt::Task<>> setups;
    try {
        self->SetLoadingIndicatorsShown(true);
        SharedSDK::Scripts::Extensions::TransformExtensions::DestroyAllChildren(self->questContainerContent.Get());
        self->_questDisplays.clear();
        // A null configuration is treated as one without quests, which leaves an empty list.
        static const QuestConfig kNone;
        const QuestConfig& config = questConfig ? *questConfig : kNone;
        self->_questSortingOrder = SortingOrder(config);
        std::vector<std::pair<int, std::shared_ptr<Data::IndividualQuestConfig>>> ordered;
        for (const auto& quest : config.Quests) {
            if (!quest) continue;
            int index = 0;
            if (auto found = self->_questSortingOrder.find(IdOf(*quest)); found != self->_questSortingOrder.end())
                index = found->second;
            else
                Log().LogError("Quest " + IdOf(*quest) + " not found in sorting order");
            ordered.emplace_back(index, quest);
        }
        // Stable again, so quests that share an index keep the configuration's order.
        std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [index, quest] : ordered) {
            if (!self->questContainerContent) throw rt::InvalidOperationException("questContainerContent is null");
            engine::GameObject* object = engine::Object::Instantiate(self->questTemplate, self->questContainerContent.Get());
            QuestDisplay* card = object ? object->GetComponent<QuestDisplay>() : nullptr;
            if (!card) throw rt::InvalidOperationException("the quest template has no QuestDisplay");
            object->SetName("Quest Display: " + IdOf(*quest));
            auto action = CreateCommandForQuest(quest, closeStreakWindow);
            // Without a getter the previous progress equals the current one, so the bar has no
            // gain to show.
            const int previous = previousProgressGetter ? previousProgressGetter(*quest) : quest->Progress();
            setups.push_back(card->SetupAsync(quest, onQuestClaimAttempt, onQuestClaimed, std::move(action), previous));
            cards.emplace_back(card);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) {
        auto all = rt::WhenAll(std::move(setups));
        // Settle yields the outcome of the setups as a value, so a failed one does not skip the
        // steps below.
        rt::Settled<void> settled = co_await rt::Settle(all);
        failure = settled.Failure();
    }
    if (!failure) {
        // A new card allows entering a game by default while the list starts out refusing it, so
        // the list's current flag has to be applied before the cards are published.
        for (const auto& card : cards)
            if (card) card->SetAllowedToEnterGame(self->_allowedToEnterGame);
        self->_questDisplays.insert(self->_questDisplays.end(), cards.begin(), cards.end());
        self->_currentQuestConfig = questConfig;
    }
    self->SetLoadingIndicatorsShown(false);
    if (failure) std::rethrow_exception(failure);
}

} // namespace VantorSDK::Streak::Scripts::UI
