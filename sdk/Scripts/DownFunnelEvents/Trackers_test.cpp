// The four trackers of the conversion milestones, as the scene holds them.
#include "sdk/Scripts/Cashout/CashOut.h"
#include "sdk/Scripts/Constants/GameConfig.h"
#include "sdk/Scripts/Data/UserDataManager.h"
#include "sdk/Scripts/DownFunnelEvents/DownFunnelTestSupport.h"
#include "sdk/Scripts/Cashout/CashOutVerification.h"

#include <gtest/gtest.h>

namespace VantorSDK::Scripts::DownFunnelEvents {
namespace {

using Data::UserDataManager;
using Strings = std::vector<std::string>;
using namespace testing;

// Restarts the engine between cases so that the trackers load their state from stored text as
// after a real launch, and raises the game's events directly instead of playing levels.
class DownFunnelTrackerTest : public DownFunnelFixture {
protected:
    // A fresh engine on the same folder whose stored records are these (key, text).
    void StartWith(const std::vector<std::pair<std::string, std::string>>& stored, bool agreed = true) {
        // A new scripted SDK starts with no recorded calls, so Tracked() and TrackedCount() see
        // only what the current case sent.
        sdk = std::make_shared<platform::attribution::ScriptedAttribution>();
        platform::attribution::AttributionSdk::Install(sdk);
        fx.Shutdown();
        fx.Create();
        // The folder outlives the restart, so records written by the previous case would otherwise
        // be loaded here. Both the wipe and the new records must come before Start, during which
        // the trackers read them.
        engine::PlayerPrefs::DeleteAll();
        for (const auto& [key, text] : stored) engine::PlayerPrefs::SetString(key, text);
        Start(agreed);
    }
    // A null result is enough for the level tracker, whose handler never reads its argument.
    static void CompleteLevel() { UserDataManager::OnLevelComplete->Raise(nullptr); }
    // Each case a new account: the scripted backend keeps its accounts across the restarts.
    void SignInAnew() { SignIn(manager, "player" + std::to_string(++_accounts) + "@example.com"); }

private:
    // Raised before use, so the accounts of one test are player1, player2 and so on.
    int _accounts = 0;
};

// Levels count only while signed in when the tracker asks for it; the milestone fires once the count
// reaches the threshold, also when a stored count is already past it; a triggered tracker counts no more.
TEST_F(DownFunnelTrackerTest, TheLevelTrackerCountsAsConfiguredAndTriggersAtTheThreshold) {
    struct Case {
        const char* name;
        const char* stored; // the tracker's record, empty for none
        bool mustBeSignedIn;
        bool signedIn;
        int levels;
        // Whether the milestone is sent in this run, not the stored flag: "already triggered"
        // expects false here although its record says true.
        bool triggered;
        const char* record;
    };
    // Signed out, the handler returns before saving, so four levels leave no record at all. A
    // stored 5 becomes 6 on the next level and still fires, because the threshold test is "at
    // least" and not "equal". A record already triggered disables the tracker on load, so two more
    // levels leave its count at 3. Unreadable text counts from zero, and three levels fire.
    const Case cases[] = {
        {"signed out, must be signed in", "", true, false, 4, false, ""},
        {"signed out, any player", "", false, false, 3, true, R"({"triggered":true,"completedSoFar":3})"},
        {"signed in, one short", "", true, true, 2, false, R"({"triggered":false,"completedSoFar":2})"},
        {"signed in, at the threshold", "", true, true, 3, true, R"({"triggered":true,"completedSoFar":3})"},
        {"stored past the threshold", R"({"triggered":false,"completedSoFar":5})", true, true, 1, true,
         R"({"triggered":true,"completedSoFar":6})"},
        {"already triggered", R"({"triggered":true,"completedSoFar":3})", true, true, 2, false,
         R"({"triggered":true,"completedSoFar":3})"},
        {"unreadable record", "{", true, true, 3, true, R"({"triggered":true,"completedSoFar":3})"},
    };
    const std::string key = std::string("LevelCompletedTracker_") + kLevelsToken;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<std::string, std::string>> stored;
        // An empty text leaves the key absent instead of storing an empty string under it.
        if (*c.stored) stored.push_back({key, c.stored});
        StartWith(stored);
        ASSERT_EQ(levels->PrefsKey(), key);
        // Changing this after Start is early enough, since the tracker reads it on each completed
        // level.
        levels->mustBeSignedIn = c.mustBeSignedIn;
        if (c.signedIn) SignInAnew();
        for (int i = 0; i < c.levels; ++i) CompleteLevel();
        EXPECT_EQ(TrackedCount(kLevelsToken), c.triggered ? 1 : 0);
        EXPECT_EQ(Stored(key.c_str()), c.record);
        // The tracker stays enabled only if it fired neither now nor earlier. Searching the stored
        // text for "true" is enough to tell the latter, as triggered is the record's only boolean.
        EXPECT_EQ(levels->enabled(), !c.triggered && std::string(c.stored).find("true") == std::string::npos);
    }
}

// The composite fires on the trigger of the last of its trackers in this run, never on trackers that
// all triggered in earlier runs.
TEST_F(DownFunnelTrackerTest, TheCompositeFiresOnlyOnATriggerInThisRun) {
    struct Case {
        const char* name;
        bool signInBefore;
        bool levelsBefore;
        bool fires;
    };
    const std::string signInKey = std::string("SignInTracker_") + kSignInToken;
    const std::string levelsKey = std::string("LevelCompletedTracker_") + kLevelsToken;
    // With the sign-in stored, only the levels are awaited and the third level fires the
    // composite. With both stored, neither tracker triggers again, so nothing sets the composite
    // off.
    for (const Case& c : {Case{"both in this run", false, false, true}, Case{"sign-in earlier", true, false, true},
                          Case{"both earlier", true, true, false}}) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<std::string, std::string>> stored;
        if (c.signInBefore) stored.push_back({signInKey, R"({"hasSignedIn":true})"});
        if (c.levelsBefore) stored.push_back({levelsKey, R"({"triggered":true,"completedSoFar":3})"});
        StartWith(stored);
        SignInAnew();
        // Gives the sign-in's state change time to be handled first, which makes the level tracker
        // the last one to trigger.
        fx.Frames(2);
        for (int i = 0; i < 3; ++i) CompleteLevel();
        EXPECT_EQ(composite->HasTriggered(), c.fires);
        EXPECT_EQ(TrackedCount(kCompositeToken), c.fires ? 1 : 0);
        // A composite that has not fired writes no record, hence the empty text.
        EXPECT_EQ(Stored((std::string("CompositeEventTracker_") + kCompositeToken).c_str()),
                  c.fires ? R"({"triggered":true})" : "");
    }
    EXPECT_TRUE(fx.HasLine(engine::LogType::Log, "now waiting on dflv03"));
}

// The first sign-in fires once; a player who signed in on an earlier run never fires it again.
TEST_F(DownFunnelTrackerTest, TheSignInTrackerFiresOnTheFirstSignInOnly) {
    Start(true);
    SignIn(manager);
    fx.Frames(2);
    // Comparing the whole list also shows that a sign-in alone sends neither the levels token nor
    // the composite one.
    EXPECT_EQ(Tracked(), Strings{kSignInToken});
    EXPECT_EQ(Stored((std::string("SignInTracker_") + kSignInToken).c_str()), R"({"hasSignedIn":true})");
    EXPECT_FALSE(signIn->enabled());
    StartWith({{std::string("SignInTracker_") + kSignInToken, R"({"hasSignedIn":true})"}});
    // A different account on purpose: the record belongs to the install, so a new player does not
    // make the sign-in count as a first one.
    SignIn(manager, "second@example.com");
    fx.Frames(2);
    EXPECT_TRUE(Tracked().empty());
}

// The cash-out milestone: a cash-out or a verified code in this run, or the server's history at the
// first signed-in state change.
TEST_F(DownFunnelTrackerTest, TheCashoutTrackerFiresOnACashoutOrTheServersHistory) {
    struct Case {
        const char* name;
        std::function<void()> act;
        bool fires;
    };
    // The two replies differ only in lastCashout, which is null or an object, so that field alone
    // decides the history cases.
    const auto history = [](bool cashedOut) {
        auto reply = nlohmann::ordered_json::parse(R"({
            "isCashoutAvailable": true, "nextCashoutAvailableAt": 0, "unavailableCashoutCode": null,
            "lastCashout": null, "minRequiredPoints": 1000, "exchangeRate": 0.001, "bitcoinExchangeRate": 2.5e-8,
            "currencies": {"usd": "USD"}, "platforms": {"p1": "Lightning"}, "lastCashoutEmails": {}})");
        if (cashedOut) reply["lastCashout"] = {{"cashoutEmail", "jane@example.com"}, {"status", "PROCESSED"}};
        return reply;
    };
    // The first two cases raise their event while the server's history is empty, so only the event
    // can be the cause. The other two only choose the reply that the tracker gets after the
    // sign-in.
    const Case cases[] = {
        {"cash-out complete", [] { Cashout::CashOut::OnCashoutComplete->Raise(false, {"Lightning"}); }, true},
        {"code verified", [] { Verification::CashOutVerification::OnVerified->Raise(); }, true},
        {"history with a cash-out", [&] { backend->SetReply("cashoutConfig", history(true)); }, true},
        {"history without one", [&] { backend->SetReply("cashoutConfig", history(false)); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartWith({});
        // The default reply goes in before act(), so that a history case can replace it.
        backend->SetReply("cashoutConfig", history(false));
        c.act();
        SignInAnew();
        // Waiting for the tracker to disable itself would not do for "history without one", which
        // stays enabled; there the wait ends when the tracker's pending request has completed.
        ASSERT_TRUE(RunUntil([&] { return !cashout->enabled() || (cashout->pending && cashout->pending.IsCompleted()); }, 50));
        fx.Frames(2);
        EXPECT_EQ(TrackedCount(kCashoutToken), c.fires ? 1 : 0);
        EXPECT_EQ(cashout->enabled(), !c.fires);
    }
    EXPECT_TRUE(fx.HasLine(engine::LogType::Log, "have not triggered and user cashed out before to j***@example.com"));
    // The address may appear in the log only in its masked form, so no message may contain the
    // unmasked start of it.
    for (const auto& line : fx.Messages()) EXPECT_EQ(line.find("jane@"), std::string::npos) << line;
}

// Development builds check the token tables and only report.
TEST_F(DownFunnelTrackerTest, DevelopmentBuildsReportTokenTableMistakes) {
    fx.options().isDebugBuild = true;
    manager = BootReady();
    auto* object = engine::GameObject::Create("Down Funnel Events");
    // Kept inactive while it is built, so that the handler and trackers wake only after every
    // description and token table is in place.
    object->SetActive(false);
    object->AddComponent<DownFunnelEventHandler>();
    const std::string game = Data::GameConfig::GameName();
    auto add = [&](const char* description, std::vector<NameEventTokenPair> tokens) {
        auto* tracker = engine::GameObject::Create(description, object->transform())->AddComponent<SignInTracker>();
        tracker->description = description;
        tracker->eventTokens = std::move(tokens);
    };
    // This table alone holds four mistakes: an unknown game name, tok001 used twice, this game
    // listed twice and an empty token.
    add("one", {{game, "tok001"}, {"Nowhere", "tok001"}, {game, ""}});
    add("two", {{game, "tok002"}, {game, "tok003"}});
    // Repeats tok002 from "two", which shows that duplicates are also found across trackers. It
    // has no entry for this game either, so it is the one reported as still needing configuration.
    add("three", {{"Nowhere", "tok002"}});
    object->SetActive(true);
    fx.Frames(2);
    // Some expected lines spell out the game's name, so they hold only while
    // GameConfig::GameName() returns that same name.
    for (const char* line : {
             "one contains unrecognized game name(s): Nowhere",
             "duplicate tokens found for one: tok001",
             "duplicate game names found for one: " "Tessary",
             "duplicate game names found for two: Tessary",
             "There are empty event tokens in one or more down funnel events. These won't be triggered",
             "duplicate event tokens in down funnel events: tok001,tok002",
             "each event token should be unique. Set them up in Adjust dashboard and check your configuration",
             "The following events still need configuration (or it is incorrect): three",
         })
        EXPECT_TRUE(fx.HasLine(engine::LogType::Error, line)) << line;
}

} // namespace
} // namespace VantorSDK::Scripts::DownFunnelEvents
