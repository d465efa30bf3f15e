// The streak window's quest list and cards on their shipped templates over a signed-in player: the order,
// when the cards are rebuilt, the bar's gain, what "Play" does, the advert marker and the claim's replies;
// and a quest played to completion and claimed once against the development backend.
#include "sdk/Streak/Scripts/UI/StreakViewsTestSupport.h"
#include "sdk/Streak/Scripts/UI/Quest/QuestListDisplay.h"
#include "sdk/Scripts/Integrations/Ad/AdMediator.h"

#include "SharedSDK/Scripts/Framework/Command.h"
#include "engine/Application.h"
#include "engine/Prefab.h"
#include "engine/SceneManager.h"
#include "platform/addressables/Addressables.h"
#include "platform/backend/DevelopmentBackend.h"
#include "platform/backend/FirebaseAnalytics.h"
#include "sdk/Scripts/Dashboard/DashboardManager.h"
#include "sdk/Scripts/Data/Model/UserRewardConfig.h"
#include "sdk/Scripts/Data/RewardReplyTestSupport.h"
#include "sdk/Scripts/Data/UserDataManager.h"
#include "sdk/Scripts/UI/TermsBackendTestFixture.h"
#include "sdk/Scripts/General/RootSingleton.h"
#include "sdk/Scripts/General/AlertManager.h"
#include "sdk/Scripts/UI/DeltaProgressBar.h"
#include "sdk/Streak/Scripts/Loader/StreakAddressables.h"
#include "sdk/Streak/Scripts/UI/Quest/QuestDisplay.h"
#include "sdk/Streak/Scripts/UI/Quest/QuestDisplayTemplate.h"
#include "sdk/Streak/Scripts/UI/Window/StreakViewTemplates.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace VantorSDK::Streak::Scripts::UI {
namespace {

using Json = nlohmann::ordered_json;
using platform::addressables::Addressables;
using platform::backend::DevelopmentBackend;
using platform::backend::FirebaseAnalytics;
using VantorSDK::Scripts::FirebaseScripts::FirebaseManager;
using VantorSDK::Scripts::Data::UserDataManager;
using VantorSDK::Scripts::Data::Model::IndividualQuestConfig;
using VantorSDK::Scripts::Data::Model::QuestConfig;
using VantorSDK::Scripts::Popups::AlertManager;
using QuestType = IndividualQuestConfig::QuestType;
using RewardType = IndividualQuestConfig::RewardType;
using State = ClaimButton::State;

constexpr const char* kTheme = VantorSDK::Streak::Scripts::Testing::kWindowTheme;

// The id is passed twice, once as the quest's id and once as its fourth argument, so a case needs
// to give one text only. The reward is fixed at 5 streak tokens because these cases vary progress,
// claim state and type.
std::shared_ptr<IndividualQuestConfig> QuestOf(const char* id, int progress, int required, bool claimed = false,
                                               QuestType type = QuestType::PlayAnyGame) {
    return IndividualQuestConfig::Create(id, progress, required, id, claimed, RewardType::StreakTokens, 5, type);
}

// The default reset lies five hours ahead, so handing the same object to a list twice counts as
// unchanged unless a test moves the time.
std::shared_ptr<QuestConfig> ConfigOf(std::vector<std::shared_ptr<IndividualQuestConfig>> quests,
                                      std::chrono::hours untilReset = std::chrono::hours(5)) {
    auto config = std::make_shared<QuestConfig>();
    config->Quests = std::move(quests);
    config->NextResetTimeUtc = std::chrono::system_clock::now() + untilReset;
    return config;
}

// Turns the id-to-index map into a list of ids by position, which is easier to compare. The call
// to at() throws when an index reaches beyond the map's size, so a gap in the indices cannot pass
// unnoticed.
std::vector<std::string> IdsInOrder(const std::map<std::string, int>& order) {
    std::vector<std::string> ids(order.size());
    for (const auto& [id, index] : order) ids.at(static_cast<std::size_t>(index)) = id;
    return ids;
}

TEST(QuestListSorting, OpenQuestsNearestTheirStartComeFirstThenTheClaimedOnes) {
    struct Case {
        const char* what;
        std::vector<std::shared_ptr<IndividualQuestConfig>> quests;
        std::vector<std::string> order;
    };
    // In the first case the open quests have progress 0, 1 and 3, giving C, D, B, and claimed A
    // follows. In the second all have progress 1: F and G need 3 plays and tie completely, so
    // their input order decides, and E with 9 comes last. In the third, open J leads and the
    // claimed quests follow by requirement, 2 before 9.
    const Case cases[] = {
        {"by progress, claimed last",
         {QuestOf("A", 5, 5, true), QuestOf("B", 3, 5), QuestOf("C", 0, 1), QuestOf("D", 1, 5)},
         {"C", "D", "B", "A"}},
        {"equal progress: the smaller requirement, then the configuration's order",
         {QuestOf("E", 1, 9), QuestOf("F", 1, 3), QuestOf("G", 1, 3)},
         {"F", "G", "E"}},
        {"claimed ones tie on progress and order by requirement",
         {QuestOf("H", 9, 9, true), QuestOf("I", 2, 2, true), QuestOf("J", 0, 4)},
         {"J", "I", "H"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(IdsInOrder(QuestListDisplay::SortingOrder(*ConfigOf(c.quests))), c.order);
    }
}

class QuestListDisplayTest : public VantorSDK::Scripts::FirebaseScripts::backendtest::TermsBackendTestFixture {
protected:
    // The order matters. The theme file and the reward configuration handler are in place before
    // booting and signing in, and the card templates are registered after booting because
    // templates belong to the running engine. Analytics is reset last, so events from the sign-in
    // do not show up in a test's expectations.
    void SetUp() override {
        BackendTestFixture::SetUp();
        Addressables::ResetForTesting();
        for (const auto& key : Loader::StreakAddressableKeys()) Addressables::RegisterTemplate(key.key, key.templateName);
        fx.WriteResource("Streak/Streak Theme.json", kTheme);
        // The handler reads the fixture's urc at call time, so a test can change a field such as
        // partyPower and see it after the next Refresh.
        backend->SetHandler("vantorsdk-userRewardConfig", [this](const Json&, const auto&) { return urc; });
        BootReady();
        RegisterStreakViewTemplates();
        SignIn(VantorSDK::Scripts::FirebaseScripts::FirebaseManager::Instance());
        ASSERT_TRUE(Refresh());
        FirebaseAnalytics::ResetForTesting();
    }
    void TearDown() override {
        Addressables::ResetForTesting();
        BackendTestFixture::TearDown();
    }

    // True when the fetch has settled and a configuration is present. The commands skip their
    // party power check without a configuration, so tests of that check rely on this.
    bool Refresh() {
        rt::Task<> fetch = UserDataManager::Instance()->UpdateUserRewardConfig(true);
        return Settle(fetch) && UserDataManager::Instance()->UserRewardConfig != nullptr;
    }
    // A list on the window's layout: the card template, its content and loading containers.
    QuestListDisplay* NewList() {
        auto* root = engine::GameObject::CreateUI("Quest List");
        auto* list = root->AddComponent<QuestListDisplay>();
        list->questTemplate = engine::Prefab(kQuestDisplayTemplate);
        list->questContainerContent = engine::GameObject::CreateUI("Content", root->transform())->transform();
        list->questContainerLoading = engine::GameObject::CreateUI("Loading", root->transform())->transform();
        return list;
    }
    // A negative seen value means "nothing gained": the getter then returns the quest's own
    // progress. Any other value is returned for every quest as the progress at the last look. The
    // handlers count claim attempts and collect the results of successful claims in the fixture's
    // fields.
    bool Setup(QuestListDisplay* list, std::shared_ptr<const QuestConfig> config, int seen = -1) {
        auto setup = list->SetupAsync(
            std::move(config), close, false, [this](std::shared_ptr<IndividualQuestConfig>) { ++attempts; },
            [this](QuestRewardDisplay*, const Data::QuestCompleteResult& result) { claims.push_back(result); },
            [seen](const IndividualQuestConfig& quest) { return seen < 0 ? quest.Progress() : seen; });
        if (!Settle(setup)) return false;
        setup.GetResult();
        return true;
    }
    // A card alone, set up with the quest.
    QuestDisplay* Card(std::shared_ptr<IndividualQuestConfig> quest, int seen, std::shared_ptr<SharedSDK::Scripts::Framework::ICommand> play = nullptr) {
        // Builds the card without a list, so nothing changes the card's own default of allowing a
        // game to be entered. That is why "Play" is interactable on these cards at once, while
        // cards from a list wait for SetAllowedToEnterGame.
        auto* card = engine::Object::Instantiate(engine::Prefab(kQuestDisplayTemplate))->GetComponent<QuestDisplay>();
        auto setup = card->SetupAsync(
            std::move(quest), [this](std::shared_ptr<IndividualQuestConfig>) { ++attempts; },
            [this](QuestRewardDisplay*, const Data::QuestCompleteResult& result) { claims.push_back(result); }, std::move(play), seen);
        EXPECT_TRUE(Settle(setup));
        return card;
    }
    // The names follow the list's display order and carry the quest ids, as in "Quest Display: C",
    // so comparing them checks sorting and naming together.
    static std::vector<std::string> CardNames(QuestListDisplay* list) {
        std::vector<std::string> names;
        for (const auto& card : list->QuestDisplays()) names.push_back(card->gameObject()->name());
        return names;
    }
    // Checks IsCreated first, so a test that expects no alert also works when there is no alert
    // manager.
    static std::shared_ptr<VantorSDK::Scripts::Popups::Alert> ShownAlert() {
        return AlertManager::IsCreated() ? AlertManager::Instance()->CurrentAlert() : nullptr;
    }
    // Packs state, text and interactability into one string, for example NotClaimable "Play"
    // interactable. The last word is left out when the button takes no press, so a single
    // comparison covers all three.
    static std::string Button(QuestDisplay* card) {
        auto* claim = card->questClaimButton->claimButton.Get();
        return rt::EnumToString(claim->CurrentState()) + " \"" + claim->buttonText->text() + "\"" +
               (claim->button->interactable() ? " interactable" : "");
    }
    static bool Event(const std::string& name) {
        for (const auto& event : FirebaseAnalytics::Events())
            if (event.Name == name) return true;
        return false;
    }
    // Gives the first parameter of the first matching event that has parameters, as name=value,
    // for example quest_type=LaunchGame. An empty result stands for no such event. The first
    // parameter has to hold a string, otherwise std::get throws.
    static std::string EventParameter(const std::string& name) {
        for (const auto& event : FirebaseAnalytics::Events())
            if (event.Name == name && !event.Parameters.empty())
                return event.Parameters.front().Name + "=" + std::get<std::string>(event.Parameters.front().Value);
        return "";
    }
    // Counts log lines containing the text; a line with two occurrences still adds one.
    int Logged(const std::string& text) const {
        int count = 0;
        for (const auto& line : fx.Lines()) count += line.message.find(text) != std::string::npos;
        return count;
    }

    Json urc = VantorSDK::Scripts::Data::testing::UrcReply(1000);
    int attempts = 0;
    int closed = 0;
    std::vector<Data::QuestCompleteResult> claims;
    // Stands in for closing the streak window. Commands receive it where the window would pass its
    // own, and closed tells how often it ran.
    std::shared_ptr<SharedSDK::Scripts::Framework::ICommand> close =
        std::make_shared<SharedSDK::Scripts::Framework::Command>([this] { ++closed; });
};

TEST_F(QuestListDisplayTest, TheSameConfigurationBeforeItsResetKeepsItsCardsAndAnyOtherRebuildsThem) {
    auto* list = NewList();
    auto config = ConfigOf({QuestOf("A", 5, 5, true), QuestOf("B", 3, 5), QuestOf("C", 0, 1), QuestOf("D", 1, 5)});
    ASSERT_TRUE(Setup(list, config));
    // The progress values 0, 1 and 3 put C, D and B in this order, and claimed A goes to the end
    // although the configuration lists it first.
    EXPECT_EQ(CardNames(list), (std::vector<std::string>{"Quest Display: C", "Quest Display: D", "Quest Display: B",
                                                         "Quest Display: A"}));
    EXPECT_FALSE(list->LoadingIndicatorsShown());
    EXPECT_TRUE(list->questContainerContent->gameObject()->activeSelf());
    EXPECT_FALSE(list->questContainerLoading->gameObject()->activeSelf());
    // Copies the references, not the cards, so the copy can later show whether the original cards
    // were kept or destroyed.
    const auto first = list->QuestDisplays();

    // The second setup gets the very same object with its reset still ahead. The log line and the
    // equal references show that no card was replaced.
    ASSERT_TRUE(Setup(list, config));
    EXPECT_EQ(Logged("No changes to quests; skip UI update"), 1);
    EXPECT_EQ(list->QuestDisplays(), first);

    // An equal configuration in a new object, and the same one once its reset time has passed.
    for (auto next : {ConfigOf(config->Quests), config}) {
        // The reset time is changed in place one second into the past, on the object that was used
        // for the first setup.
        if (next == config) config->NextResetTimeUtc = std::chrono::system_clock::now() - std::chrono::seconds(1);
        ASSERT_TRUE(Setup(list, next));
        fx.Frame(); // the old cards go at the end of the frame
        EXPECT_EQ(list->QuestDisplays().size(), 4u);
        // References to destroyed cards test false, so this proves that the original cards are
        // gone and not merely hidden.
        for (const auto& card : first) EXPECT_FALSE(card);
        // The count of four shows that old cards do not pile up in the container beside the new
        // ones.
        EXPECT_EQ(list->questContainerContent->childCount(), 4);
    }
    // The count is still 1, so neither of the two rounds took the path that skips the update.
    EXPECT_EQ(Logged("No changes to quests; skip UI update"), 1);
}

TEST_F(QuestListDisplayTest, ACardAnimatesTheGainSinceTheLastLookAndTreatsNoRequirementAsAFullBar) {
    struct Case {
        const char* what;
        int progress, required, seen;
        float from, to;
        const char* text;
        const char* button;
    };
    // The start of the bar is seen divided by required after clamping. For the first case that is
    // 1/5 = 0.2, growing to 3/5 = 0.6. A seen value of 9 is capped at 5 and gives 1.0, and -3 is
    // raised to 0. A requirement of 0 cannot be divided by, so the bar runs from 0 to 1 and the
    // quest counts as complete.
    const Case cases[] = {
        {"a gain", 3, 5, 1, 0.2f, 0.6f, "3/5", "NotClaimable \"Play\" interactable"},
        {"seen above the requirement: capped", 5, 5, 9, 1.0f, 1.0f, "5/5", "Claimable \"Claim\" interactable"},
        {"seen below nothing: from 0", 2, 4, -3, 0.0f, 0.5f, "2/4", "NotClaimable \"Play\" interactable"},
        {"no requirement: 0 to 1", 0, 0, 0, 0.0f, 1.0f, "0/0", "Claimable \"Claim\" interactable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QuestDisplay* card = Card(QuestOf("q", c.progress, c.required), c.seen);
        // The previous fill is checked right after setup, while the updated fill is read further
        // down once the running sequence has ended, because it reaches its final value through the
        // animation.
        EXPECT_FLOAT_EQ(card->progressBar->previousProgressFill->fillAmount(), c.from);
        EXPECT_EQ(card->progressText->text(), c.text);
        EXPECT_EQ(Button(card), c.button);
        ASSERT_TRUE(RunUntil([&] { return card->progressBar->CurrentSequence() == nullptr; }));
        EXPECT_FLOAT_EQ(card->progressBar->updatedProgressFill->fillAmount(), c.to);
    }
    // A claimed quest shows a full bar and the darkened reward, and its button takes no press.
    QuestDisplay* claimed = Card(QuestOf("done", 2, 2, true), 0);
    EXPECT_EQ(Button(claimed), "Claimed \"Claimed\"");
    EXPECT_TRUE(claimed->darkenRewardFrameImage->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(claimed->progressBar->updatedProgressFill->fillAmount(), 1.0f);
}

// "Play" with and without the dashboard and its party power, and the launch quests' targets.
TEST_F(QuestListDisplayTest, PlayEntersAGameFromTheDashboardOnlyAndLaunchQuestsGoToTheirTarget) {
    // There is no dashboard yet, so the command closes the window, logs the warning and sends no
    // event. This step has to come before the DashboardManager below is created.
    auto play = QuestListDisplay::CreateCommandForQuest(QuestOf("p", 0, 1), close);
    play->Execute();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(Logged("User wants to enter game, but not in dashboard. Hide window instead"), 1);
    EXPECT_FALSE(Event("launched_quest"));

    backend->SetReply("termsAgreement", Json{{"ok", true}});
    AgreeToTerms();
    engine::GameObject::Create("Dashboard")->AddComponent<VantorSDK::Scripts::Dashboard::DashboardManager>();
    fx.Frame();
    struct Case {
        const char* what;
        int partyPower;
        std::shared_ptr<IndividualQuestConfig> quest;
        const char* questType; // the "launched_quest" event's, or "" for none
        const char* alert;
    };
    // The bundle id decides whether the command enters a game here or leaves for another app. The
    // second parameter is the landing address used when the other app cannot be opened.
    auto launch = [](const char* bundleId) {
        return IndividualQuestConfig::Create("launch", 0, 1, "x", false, RewardType::PlayerPoints, 1, QuestType::LaunchGame,
                                             {bundleId, "https://store.example/app", std::nullopt});
    };
    // The expected event differs by path: an ordinary quest reports PlayAnyGame, a launch quest
    // naming this app reports PlayingTargetedGame, and one naming another app reports LaunchGame.
    // With party power 0 the alert replaces the event.
    const Case cases[] = {
        {"party power left", 3, QuestOf("p", 0, 1), "quest_type=PlayAnyGame", ""},
        {"no party power", 0, QuestOf("p", 0, 1), "", QuestListDisplay::kNO_MORE_PARTY_POWER},
        {"a launch quest for this app", 3, launch("com.tessary.game"), "quest_type=PlayingTargetedGame", ""},
        {"a launch quest for another app", 3, launch("com.vantor.kiterun"), "quest_type=LaunchGame", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FirebaseAnalytics::ResetForTesting();
        // Changing the reply is not enough; the command reads the configuration held by the user
        // data manager, so Refresh has to follow.
        urc["partyPower"] = c.partyPower;
        ASSERT_TRUE(Refresh());
        QuestListDisplay::CreateCommandForQuest(c.quest, close)->Execute();
        EXPECT_EQ(EventParameter("launched_quest"), c.questType);
        auto alert = ShownAlert();
        EXPECT_EQ(alert ? alert->Message : "", c.alert);
        // The alert is dismissed and a frame is run, so that the next case does not find it still
        // showing.
        if (alert) {
            EXPECT_EQ(alert->Title, "Error");
            alert->Dismiss();
            fx.Frame();
        }
    }
    // The count stays at 1 from the press without a dashboard. With a dashboard none of these
    // commands closes the window.
    EXPECT_EQ(closed, 1);
    // The other app is not installed: its store page opened.
    ASSERT_FALSE(engine::Application::openedURLs().empty());
    EXPECT_EQ(engine::Application::openedURLs().back(), "https://store.example/app");
    // The second "launch" in this text is the quest's id, which the log line appends after "launch
    // game".
    EXPECT_EQ(Logged("Quest: launch game launch (which is us)"), 1);
    // Checks that the typographic apostrophe, written as an escape, comes out as the same
    // character in both strings.
    EXPECT_NE(std::string(QuestListDisplay::kNO_MORE_PARTY_POWER).find("it\u2019s refilled"), std::string::npos);
}

// A quest's page opens only as a web address; anything else is refused and logged.
TEST_F(QuestListDisplayTest, ALinkQuestOpensOnlyAWebAddress) {
    struct Case {
        const char* url;
        bool opened;
    };
    // A web address is opened, while a script address, a file address and an empty one are
    // refused. The command is created without complaint in all four cases; the check happens when
    // it runs.
    for (const Case& c : {Case{"https://vantor.example/quest", true}, Case{"javascript:alert(1)", false},
                          Case{"file:///etc/passwd", false}, Case{"", false}}) {
        SCOPED_TRACE(c.url);
        FirebaseAnalytics::ResetForTesting();
        // The list of opened addresses keeps growing across the cases, so each case compares
        // against the size from just before it.
        const auto before = engine::Application::openedURLs().size();
        auto quest = IndividualQuestConfig::Create("url", 1, 1, "x", false, RewardType::PlayerPoints, 1, QuestType::LaunchUrl,
                                                   {std::nullopt, std::nullopt, c.url});
        QuestListDisplay::CreateCommandForQuest(quest, close)->Execute();
        EXPECT_EQ(engine::Application::openedURLs().size(), before + (c.opened ? 1 : 0));
        EXPECT_EQ(EventParameter("launched_quest"), c.opened ? "quest_type=LaunchUrl" : "");
    }
    // The three refused addresses account for the three log lines.
    EXPECT_EQ(Logged("will not open the quest's page"), 3);
    // The exception comes from creating the command, not from running it, so a quest with such a
    // type fails while the list is being built.
    EXPECT_THROW(QuestListDisplay::CreateCommandForQuest(QuestOf("t", 0, 1, false, QuestType::PlayingTargetedGame), close),
                 rt::ArgumentOutOfRangeException);
}

// An advert policy whose next play is free or not.
class FreePlayPolicy : public engine::Component, public VantorSDK::Scripts::Integrations::Ad::AdMediator::IGameConfiguration {
public:
    // The policy is a component so that it can live on a game object, and an interface
    // implementation so that it can be registered as a service. NextPlayIsFree is the answer the
    // marker test varies; the other methods give fixed, permissive or empty answers.
    void OnAdMediatorCreated(VantorSDK::Scripts::Integrations::Ad::AdMediator*) override {}
    bool NextPlayIsFree() override { return free; }
    void DeductFreePlay() override {}
    bool IsAdAllowedToShow(VantorSDK::Scripts::Integrations::Ad::AdType) override { return true; }
    bool AllowInitialization() const override { return true; }
    void BlockAdType(VantorSDK::Scripts::Integrations::Ad::AdType, bool) override {}
    bool free = false;
};

TEST_F(QuestListDisplayTest, TheAdvertMarkerShowsOnPlayOfAPlayQuestInTheDashboardWhenTheNextPlayIsNotFree) {
    // An empty scene is enough, because the test needs a loaded scene with this name and nothing
    // in it.
    engine::SceneManager::RegisterScene("dashboard", [](engine::Scene) {});
    auto* button = Card(QuestOf("p", 0, 1), 0)->questClaimButton.Get();
    // Reads the marker's own active flag from the button's first advert element, which is the icon
    // the template created.
    auto marker = [&] { return button->adIconElements.front()->gameObject()->activeSelf(); };
    struct Case {
        const char* what;
        State state;
        QuestType type;
        bool dashboard;
        int policy; // -1 none, 0 next play paid, 1 next play free
        bool shown;
    };
    // Reading down, the marker needs the dashboard, does not need a policy, and is hidden by a
    // free next play. The remaining cases keep a paid next play and change one condition each: a
    // claimable or claimed state, or a quest that launches an app or a link, hides it.
    const Case cases[] = {
        {"outside the dashboard", State::NotClaimable, QuestType::PlayAnyGame, false, -1, false},
        {"in the dashboard, no policy", State::NotClaimable, QuestType::PlayAnyGame, true, -1, true},
        {"a paid next play", State::NotClaimable, QuestType::PlayAnyGame, true, 0, true},
        {"a free next play", State::NotClaimable, QuestType::PlayAnyGame, true, 1, false},
        {"a claimable quest", State::Claimable, QuestType::PlayAnyGame, true, 0, false},
        {"a claimed quest", State::Claimed, QuestType::PlayAnyGame, true, 0, false},
        {"a launch quest", State::NotClaimable, QuestType::LaunchGame, true, 0, false},
        {"a link quest", State::NotClaimable, QuestType::LaunchUrl, true, 0, false},
    };
    FreePlayPolicy* policy = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool loaded = engine::SceneManager::GetSceneByName("dashboard").isLoaded();
        // The scene is changed only when the case wants something else than the present state. Two
        // frames follow to let the load or unload take effect.
        if (c.dashboard != loaded) {
            if (c.dashboard) engine::SceneManager::LoadScene("dashboard", engine::LoadSceneMode::Additive);
            else engine::SceneManager::UnloadSceneAsync("dashboard");
            fx.Frames(2);
        }
        // Registers or unregisters the policy when the case differs from the present state; policy
        // is null exactly while none is registered. Cases with a policy in a row share one
        // instance and change its free flag.
        if ((c.policy >= 0) != (policy != nullptr)) {
            if (policy) {
                VantorSDK::Scripts::General::RootSingleton::UnregisterService<VantorSDK::Scripts::Integrations::Ad::AdMediator::IGameConfiguration>(policy);
                policy = nullptr;
            } else {
                policy = engine::GameObject::Create("Policy")->AddComponent<FreePlayPolicy>();
                VantorSDK::Scripts::General::RootSingleton::RegisterService<VantorSDK::Scripts::Integrations::Ad::AdMediator::IGameConfiguration>(policy);
            }
        }
        if (policy) policy->free = c.policy == 1;
        // Sets the state on the button directly, so states can be tried that this open quest's
        // card would not reach by itself. The new state is also what makes the marker be judged
        // again after scene or policy changed.
        button->SetState(c.state, "x", c.type);
        EXPECT_EQ(marker(), c.shown);
    }
}


// Each reply of "vantorsdk-questComplete" on a complete quest's card: its look and button, the alert, the
// analytics event and the shared quest's mark.
TEST_F(QuestListDisplayTest, AClaimShowsWhatTheServerAnswered) {
    struct Case {
        const char* what;
        Json reply;         // null: the call fails
        const char* button; // afterwards
        const char* alert;  // "title/message", or "" for none
        bool claimed, event;
        std::optional<Data::QuestCompleteResult> result;
    };
    const char* oops = "Oops!/Something went wrong. Please try again later.";
    // Three groups of outcome are covered. A status of CLAIM in either letter case marks the quest
    // and reports a result, with amounts defaulting to 0 and maxed to false. Refusals for an
    // invalid id or too few plays leave "Claim" showing but not interactable, while an unknown
    // status or a failed call leaves it interactable for another try. ALREADY_CLAIMED marks the
    // quest as claimed but sends no event and reports no result.
    const Case cases[] = {
        {"claimed", {{"status", "CLAIM"}, {"rewardAmount", 10}, {"totalTokens", 25}, {"rewardType", "STREAK_POINTS"}, {"maxed", true}},
         "Claimed \"Claimed\"", "", true, true, Data::QuestCompleteResult(10, 25, true, RewardType::StreakPoints)},
        {"claimed, no amounts or maxed", {{"status", "claim"}, {"rewardType", "PLAYER_POINTS"}},
         "Claimed \"Claimed\"", "", true, true, Data::QuestCompleteResult(0, 0, false, RewardType::PlayerPoints)},
        {"an invalid id", {{"status", "INVALID_QUEST_ID"}}, "Claimable \"Claim\"", oops, false, false, std::nullopt},
        {"not enough plays", {{"status", "NOT_ENOUGH_PLAYS"}}, "Claimable \"Claim\"", oops, false, false, std::nullopt},
        {"already claimed", {{"status", "ALREADY_CLAIMED"}}, "Claimed \"Claimed\"", "Error/You've already claimed this quest!",
         true, false, std::nullopt},
        {"an unknown status", {{"status", "MAYBE"}}, "Claimable \"Claim\" interactable", oops, false, false, std::nullopt},
        {"a failed call", nullptr, "Claimable \"Claim\" interactable", oops, false, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FirebaseAnalytics::ResetForTesting();
        backend->ClearCalls();
        claims.clear();
        // A null reply makes the backend fail the call. The other branch clears that failure
        // first, so a case with a reply does not depend on what ran before it.
        if (c.reply.is_null()) backend->SetFailure("vantorsdk-questComplete", platform::backend::FunctionsErrorCode::Internal, "down");
        else {
            backend->ClearFailure("vantorsdk-questComplete");
            backend->SetReply("vantorsdk-questComplete", c.reply);
        }
        // A fresh quest for each case, because a successful claim marks the shared object and
        // would leave nothing to claim the next time.
        auto quest = QuestOf("q", 1, 1);
        QuestDisplay* card = Card(quest, 0);
        ASSERT_TRUE(card->Claimable());
        card->questClaimButton->claimButton->button->Click();
        // The claim counts as in flight as soon as the click returns, before the reply has
        // arrived. That is what makes a second press in between harmless.
        EXPECT_TRUE(card->IsClaiming());
        ASSERT_TRUE(Settle(card->PendingClaim()));
        EXPECT_FALSE(card->IsClaiming());
        // The calls were cleared at the start of the case, so this shows that one press sends one
        // request, carrying the quest's id.
        ASSERT_EQ(backend->CallsTo("vantorsdk-questComplete").size(), 1u);
        EXPECT_EQ(backend->CallsTo("vantorsdk-questComplete")[0].Data["questId"], "q");
        EXPECT_EQ(Button(card), c.button);
        auto alert = ShownAlert();
        EXPECT_EQ(alert ? alert->Title + "/" + alert->Message : "", c.alert);
        if (alert) alert->Dismiss();
        fx.Frame();
        EXPECT_EQ(quest->Claimed(), c.claimed);
        EXPECT_EQ(EventParameter("claimed_quest"), c.event ? "quest_id=q" : "");
        // The claimed handler runs for a successful claim and not for a refusal, not even for
        // ALREADY_CLAIMED, although the card then looks claimed.
        EXPECT_EQ(claims.size(), c.result ? 1u : 0u);
        if (c.result && !claims.empty()) {
            EXPECT_EQ(claims[0], *c.result);
        }
        // The attempt handler runs once per press whatever the server answers. The counter is set
        // back by hand since the fixture lives through all cases.
        EXPECT_EQ(attempts, 1);
        attempts = 0;
        engine::Object::Destroy(card->gameObject());
    }
    EXPECT_EQ(Logged("ClaimQuest"), 2);
    // The ending of this log line is the name registered for the result code, not the server's
    // spelling ALREADY_CLAIMED.
    EXPECT_EQ(Logged("failed to claim question 'q': AlreadyClaimed"), 1);
}

// "Play" on an open quest runs its action; ClaimAll claims only what can be claimed, once.
TEST_F(QuestListDisplayTest, PlayRunsTheActionAndClaimAllClaimsTheCompleteCardsOnce) {
    backend->SetReply("vantorsdk-questComplete", Json{{"status", "CLAIM"}, {"rewardAmount", 1}, {"totalTokens", 1}, {"rewardType", "STREAK_TOKENS"}});
    auto* list = NewList();
    // Of the four quests two can be claimed: "done" with 2/2 and "also" with 3/3. "open" has no
    // progress, which sorts it to the front, and "old" is claimed already.
    ASSERT_TRUE(Setup(list, ConfigOf({QuestOf("open", 0, 2), QuestOf("done", 2, 2), QuestOf("also", 3, 3), QuestOf("old", 1, 1, true)})));
    QuestDisplay* open = list->QuestDisplays().front().Get();
    ASSERT_EQ(open->Quest()->QuestId(), "open");
    EXPECT_EQ(Button(open), "NotClaimable \"Play\""); // the window has not allowed entering a game yet
    list->SetAllowedToEnterGame(true);
    EXPECT_EQ(Button(open), "NotClaimable \"Play\" interactable");
    open->questClaimButton->claimButton->button->Click();
    EXPECT_EQ(closed, 1); // not in the dashboard: the window closes
    // Pressing "Play" makes the button take no further press, even though the window only closed
    // here. Allowing entry again through the list brings it back.
    EXPECT_EQ(Button(open), "NotClaimable \"Play\"");
    list->SetAllowedToEnterGame(true);
    EXPECT_EQ(Button(open), "NotClaimable \"Play\" interactable");

    // Replies are held back so that both claims are still in flight when ClaimAll runs a second
    // time.
    backend->SetHold("vantorsdk-questComplete", true);
    list->ClaimAll();
    list->ClaimAll(); // the claims in flight are skipped
    ASSERT_TRUE(RunUntil([&] { return backend->HeldCount("vantorsdk-questComplete") == 2; }));
    // The extra frames give a wrongly started third request time to arrive before the count is
    // checked again.
    fx.Frames(3);
    EXPECT_EQ(backend->HeldCount("vantorsdk-questComplete"), 2u);
    // Holding is switched off before the waiting replies are released, so requests sent from then
    // on are answered without a hold.
    backend->SetHold("vantorsdk-questComplete", false);
    backend->ReleaseHeld("vantorsdk-questComplete");
    ASSERT_TRUE(RunUntil([&] { return claims.size() == 2; }));
    EXPECT_EQ(backend->CallsTo("vantorsdk-questComplete").size(), 2u);
    // ClaimAll logs on each call, including the second one, which started no claim.
    EXPECT_EQ(Logged("Claiming all quests"), 2);
}

// A claim answered after its card went marks the quest and only refreshes the reward configuration.
TEST_F(QuestListDisplayTest, AClaimAnsweredAfterTheWindowClosedOnlyRefreshes) {
    backend->SetReply("vantorsdk-questComplete", Json{{"status", "CLAIM"}, {"rewardAmount", 1}, {"totalTokens", 1}, {"rewardType", "STREAK_TOKENS"}});
    backend->SetHold("vantorsdk-questComplete", true);
    auto quest = QuestOf("q", 1, 1);
    QuestDisplay* card = Card(quest, 0);
    card->questClaimButton->claimButton->button->Click();
    // PendingClaim returns a reference into the card, so the task is copied before the card is
    // destroyed.
    rt::Task<> pending = card->PendingClaim();
    ASSERT_TRUE(RunUntil([&] { return backend->HeldCount("vantorsdk-questComplete") == 1; }));
    engine::Object::Destroy(card->gameObject());
    fx.Frame();
    // Forgets earlier requests, so the reward configuration call found at the end must have come
    // from the claim finishing.
    backend->ClearCalls();
    backend->SetHold("vantorsdk-questComplete", false);
    backend->ReleaseHeld("vantorsdk-questComplete");
    ASSERT_TRUE(Settle(pending));
    // The quest is shared and outlives the card, so it is still marked. The handler and the alert,
    // which belong to the card's side, stay silent.
    EXPECT_TRUE(quest->Claimed());
    EXPECT_TRUE(claims.empty());
    EXPECT_EQ(ShownAlert(), nullptr);
    ASSERT_TRUE(RunUntil([&] { return !backend->CallsTo("vantorsdk-userRewardConfig").empty(); }));
}

// A quest played to completion and claimed once through the gateway against the development backend.
class QuestClaimAgainstTheDevelopmentBackendTest : public VantorSDK::Scripts::FirebaseScripts::backendtest::TermsBackendTestFixture {
protected:
    // Uses the development backend instead of scripted replies, with rules small enough to
    // calculate by hand: 10 points per level, and one quest that needs 2 levels and pays 40 player
    // points. The app is created here, while booting is left to the test.
    void SetUp() override {
        BackendTestFixture::SetUp();
        platform::addressables::Addressables::ResetForTesting();
        for (const auto& key : Loader::StreakAddressableKeys())
            platform::addressables::Addressables::RegisterTemplate(key.key, key.templateName);
        fx.WriteResource("Streak/Streak Theme.json", kTheme);
        DevelopmentBackend::Options options;
        options.SigningKey = kSigningKey;
        options.Rules.PointsPerLevel = 10;
        options.Rules.Quests = {{"win-2", "PLAY_ANY_GAME", "Win 2 levels", 2, "PLAYER_POINTS", 40, "", "", ""}};
        platform::backend::FirebaseApp::Create(std::make_shared<DevelopmentBackend>(options));
    }
    void TearDown() override {
        platform::addressables::Addressables::ResetForTesting();
        BackendTestFixture::TearDown();
    }
    // Fetches and then returns the manager's current configuration, so two results can be compared
    // as before and after.
    std::shared_ptr<const VantorSDK::Scripts::Data::Model::UserRewardConfig> Fetch() {
        auto fetch = UserDataManager::Instance()->GetUserRewardConfig(true);
        EXPECT_TRUE(Settle(fetch));
        return UserDataManager::Instance()->UserRewardConfig;
    }
};

TEST_F(QuestClaimAgainstTheDevelopmentBackendTest, AQuestPlayedToCompletionIsClaimedOnceAndPaysIntoTheNextConfiguration) {
    Boot(false);
    RegisterStreakViewTemplates();
    auto* manager = FirebaseManager::Instance();
    UserDataManager::Instance();
    // Signing in has to wait until the manager reports ready.
    ASSERT_TRUE(RunUntil([&] { return manager->isReady; }));
    ASSERT_NE(SignIn(manager, "quester@example.com"), nullptr);
    // Fetches anew on each call, so the value is the server's present count and not one remembered
    // from earlier.
    auto progress = [&] { return Fetch()->QuestConfig->Quests.at(0)->Progress(); };
    EXPECT_EQ(progress(), 0);
    // Each completed level adds 1 to the quest's progress and 10 points. Two levels therefore meet
    // the requirement of 2 and give the 20 points checked below.
    for (int i = 0; i < 2; ++i) {
        auto level = manager->CallHttpsFunctionAsync("vantorsdk-levelComplete");
        ASSERT_TRUE(Settle(level));
        level.GetResult();
    }
    auto before = Fetch();
    ASSERT_EQ(before->QuestConfig->Quests.size(), 1u);
    EXPECT_EQ(before->QuestConfig->Quests[0]->Progress(), 2);
    EXPECT_EQ(before->VantorPoints, 20);

    // The loading container is left unset here, which the list tolerates because it tests both
    // containers before switching them.
    auto* root = engine::GameObject::CreateUI("Quest List");
    auto* list = root->AddComponent<QuestListDisplay>();
    list->questTemplate = engine::Prefab(kQuestDisplayTemplate);
    list->questContainerContent = engine::GameObject::CreateUI("Content", root->transform())->transform();
    std::vector<Data::QuestCompleteResult> claims;
    // No attempt handler is given, and the getter returns 0 so that the bar's gain starts from
    // nothing. The quests come from the fetched configuration itself, so the claim's mark can be
    // seen through before.
    auto setup = list->SetupAsync(
        before->QuestConfig, std::make_shared<SharedSDK::Scripts::Framework::Command>([] {}), true, nullptr,
        [&](QuestRewardDisplay*, const Data::QuestCompleteResult& result) { claims.push_back(result); },
        [](const Data::IndividualQuestConfig&) { return 0; });
    ASSERT_TRUE(Settle(setup));
    setup.GetResult();
    ASSERT_EQ(list->QuestDisplays().size(), 1u);
    QuestDisplay* card = list->QuestDisplays()[0].Get();
    ASSERT_TRUE(card->Claimable());
    card->questClaimButton->claimButton->button->Click();
    ASSERT_TRUE(Settle(card->PendingClaim()));
    ASSERT_EQ(claims.size(), 1u);
    EXPECT_EQ(claims[0], Data::QuestCompleteResult(40, 2, false, Data::RewardType::PlayerPoints));
    EXPECT_TRUE(before->QuestConfig->Quests[0]->Claimed()); // marked in place

    // Claimed once: the card takes no second press, and the server refuses another claim.
    list->ClaimAll();
    EXPECT_FALSE(card->IsClaiming());
    // Goes to the server directly and past the card, because the card would not send a second
    // request. The refusal therefore comes from the backend's own record of the claim.
    auto again = manager->CallHttpsFunctionAsync("vantorsdk-questComplete", nlohmann::ordered_json{{"questId", "win-2"}});
    ASSERT_TRUE(Settle(again));
    EXPECT_EQ(again.GetResult().Data()["status"], "ALREADY_CLAIMED");
    auto after = Fetch();
    // 20 points from the two levels plus 40 from the quest make 60. A repeated payment would have
    // given 100.
    EXPECT_EQ(after->VantorPoints, 60);
    EXPECT_TRUE(after->QuestConfig->Quests[0]->Claimed());
}

} // namespace
} // namespace VantorSDK::Streak::Scripts::UI
