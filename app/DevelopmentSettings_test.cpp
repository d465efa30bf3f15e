/*
 * Writes small development.json texts into a temporary folder, loads them through
 * DevelopmentSettings::Load and checks either the fields that come out or the message of the
 * rt::FormatException raised. The accepted texts pin values given in the file next to those left
 * out, so a changed default shows up here as well as a changed reader. The refused texts pin the
 * name of the setting and the range or shape it must have. One test goes further and passes the
 * loaded remote configuration through BackendOptions into a DevelopmentBackend, to compare what
 * the backend answers with what the file said.
 */
#include "app/DevelopmentSettings.h"

#include "platform/backend/RemoteConfigReply.h"
#include "platform/deployment/DeploymentSettings.h"
#include "runtime/Exceptions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace {

// googletest builds a new fixture object for each test, so a test has its own folder and no file
// left by another can supply a setting. Within one test the file is shared: a further load
// replaces the text written by the one before.
class DevelopmentSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The random number in the name keeps test processes that run at the same time from
        // writing over each other's development.json in the shared temporary directory.
        folder = std::filesystem::temp_directory_path() / ("devsettings-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(folder);
    }
    // googletest runs this even when a failed ASSERT has left the test body early, so the folder
    // goes in that case too.
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Wraps the given JSON object as the value of "backend", so a test names just the settings it
    // is about. The text is pasted in unchecked, which is what lets a test pass malformed JSON on
    // purpose.
    app::DevelopmentSettings LoadBackend(const std::string& backend) {
        // The stream is a temporary that is destroyed at the end of this statement, which flushes
        // and closes the file before Load opens it. A named stream would still be open there, and
        // Load could read an empty or partial file. Opening for output also truncates, so nothing
        // of an earlier, longer text remains.
        std::ofstream(folder / app::DevelopmentSettings::kFileName) << R"({"backend": )" + backend + "}";
        return app::DevelopmentSettings::Load(folder);
    }
    // Turns a refusal into a string, so a table of cases can compare messages in one expression.
    // Only rt::FormatException is caught: another exception type leaves the function and fails the
    // test, which holds the loader to that one type. The text for a successful load begins like no
    // expected message, so a setting that is wrongly accepted fails its case.
    std::string Failure(const std::string& backend) {
        try {
            LoadBackend(backend);
        } catch (const rt::FormatException& e) {
            return e.Message();
        }
        return "<no failure>";
    }
    std::filesystem::path folder;
};

} // namespace

// Three loads cover the plain rules, the cashout block and a backend object with nothing in it.
// The values in the first text differ from the defaults checked at the end, so a setting the
// loader ignored could not pass by falling back to its default.
TEST_F(DevelopmentSettingsTest, RulesAndLimitsLoadWithinTheirRanges) {
    auto settings = LoadBackend(R"({"pointsPerLevel": 25, "periodMaximum": 1000, "periodHours": 12, "multiplier": 1.5,
        "maxEarnedPointsPerCall": 40, "maxPartyPower": 3, "battleLevels": 30, "minCashoutPoints": 200, "requestWindowSeconds": 60,
        "maxRequestBytes": 4096, "adUnitIds": {"rewarded": "r-9", "banner": "b-9"}, "ratingAvailable": false,
        "streakTiers": [{"requiredTokens": 0}, {"requiredTokens": 3, "rewardPercentage": 0.5, "tokenConsumptionRate": 2}],
        "streakPointsPerLevel": 4, "redeemIntervalDays": 7,
        "quests": [{"id": "win", "description": "Win 2", "requiredProgress": 2, "rewardType": "STREAK_TOKENS", "rewardAmount": 3},
                   {"id": "kite", "questType": "LAUNCH_GAME", "bundleId": "com.vantor.kiterun", "landingUrl": "https://s.example/k",
                    "rewardAmount": 9}]})");
    EXPECT_EQ(settings.rules.PointsPerLevel, 25);
    EXPECT_EQ(settings.rules.PeriodMaximum, 1000);
    EXPECT_EQ(settings.rules.PeriodLength, std::chrono::hours(12));
    // The result joins two settings: 25 points per level times the multiplier 1.5 is 37.5, and
    // cutting off the fraction would give 37.
    EXPECT_EQ(settings.rules.PointsOfOneLevel(), 38); // 37.5 rounds away from zero
    // The field is an optional. Comparing it with 40 also proves that it is set, since an empty
    // optional equals no number.
    EXPECT_EQ(settings.rules.MaxEarnedPointsPerCall, 40);
    EXPECT_EQ(settings.rules.MaxPartyPower, 3);
    EXPECT_EQ(settings.rules.BattleLevels, 30);
    EXPECT_EQ(settings.rules.MinCashoutPoints, 200);
    EXPECT_FALSE(settings.rules.RatingAvailable);
    EXPECT_EQ(settings.requestWindow, std::chrono::seconds(60));
    EXPECT_EQ(settings.maxRequestBytes, 4096u);
    EXPECT_EQ(settings.rules.RewardedAdUnitId, "r-9");
    EXPECT_EQ(settings.rules.InterstitialAdUnitId, "dev-interstitial"); // not named: the default
    EXPECT_EQ(settings.rules.BannerAdUnitId, "b-9");
    // ASSERT, not EXPECT, because the lines below index the list: a short list must end the test
    // here instead of being read past its end. The other size checks before an index do the same.
    ASSERT_EQ(settings.rules.Quests.size(), 2u);
    EXPECT_EQ(settings.rules.Quests[0].Type, "PLAY_ANY_GAME"); // not named: a play quest for player points
    EXPECT_EQ(settings.rules.Quests[0].RequiredProgress, 2);
    EXPECT_EQ(settings.rules.Quests[0].RewardType, "STREAK_TOKENS");
    EXPECT_EQ(settings.rules.Quests[1].RewardType, "PLAYER_POINTS");
    EXPECT_EQ(settings.rules.Quests[1].RequiredProgress, 1);
    EXPECT_EQ(settings.rules.Quests[1].LandingUrl, "https://s.example/k");
    ASSERT_EQ(settings.rules.StreakTiers.size(), 2u);
    EXPECT_EQ(settings.rules.StreakTiers[0].TokenConsumptionRate, 1); // not named: one a day
    EXPECT_EQ(settings.rules.StreakTiers[1].RequiredTokens, 3);
    // Exact comparison of a floating-point value works here because 0.5 has an exact binary form;
    // a value such as 0.1 would depend on both sides being rounded alike.
    EXPECT_EQ(settings.rules.StreakTiers[1].RewardPercentage, 0.5);
    EXPECT_EQ(settings.rules.StreakTiers[1].TokenConsumptionRate, 2);
    EXPECT_EQ(settings.rules.StreakPointsPerLevel, 4);
    EXPECT_EQ(settings.rules.RedeemIntervalDays, 7);

    // This text replaces the first one on disk, and the result goes into a new object, so nothing
    // from the load above carries over. The platform refers to its currency by key, and "usd" is
    // defined in the same block: a key that is not among the currencies is refused, as the "eth"
    // case of the next test shows.
    auto payouts = LoadBackend(R"({"cashout": {"cooldownHours": 2, "processingSeconds": 5,
        "currencies": [{"key": "usd", "name": "US Dollar", "symbol": "USD", "perPoint": 0.001, "decimals": 2}],
        "platforms": [{"name": "PayPal", "currencies": ["usd"]}],
        "lightningWalletWhitelist": {"kite": {"recommended": true}, "ember": {"recommended": false}}}})");
    ASSERT_EQ(payouts.rules.LightningWalletWhitelist.size(), 2u);
    // The whitelist is a map in the file and a list in the rules. The list has to keep the order
    // of the file: "kite" comes first although "ember" sorts before it, so reading through a map
    // sorted by key would break this line.
    EXPECT_EQ(payouts.rules.LightningWalletWhitelist[0].Id, "kite");
    EXPECT_TRUE(payouts.rules.LightningWalletWhitelist[0].Recommended);
    EXPECT_FALSE(payouts.rules.LightningWalletWhitelist[1].Recommended);
    EXPECT_EQ(payouts.rules.CashoutCooldown, std::chrono::hours(2));
    EXPECT_EQ(payouts.rules.CashoutProcessingTime, std::chrono::seconds(5));
    ASSERT_EQ(payouts.rules.CashoutPlatforms.size(), 1u);
    EXPECT_EQ(payouts.rules.CashoutPlatforms[0].Name, "PayPal");
    EXPECT_EQ(payouts.rules.CashoutPlatforms[0].Currencies, std::vector<std::string>{"usd"});
    ASSERT_EQ(payouts.rules.CashoutCurrencies.size(), 1u);
    EXPECT_EQ(payouts.rules.CashoutCurrencies[0].Symbol, "USD");
    EXPECT_EQ(payouts.rules.CashoutCurrencies[0].Decimals, 2);

    // An empty backend object is valid and leaves each rule checked below at its default. A
    // default changed on purpose has to be changed here too.
    auto defaults = LoadBackend("{}");
    EXPECT_EQ(defaults.rules.PointsOfOneLevel(), 10);
    EXPECT_FALSE(defaults.rules.MaxEarnedPointsPerCall.has_value()); // the points of one level
    EXPECT_EQ(defaults.rules.MaxPartyPower, 5);
    EXPECT_EQ(defaults.rules.BattleLevels, 50);
    EXPECT_EQ(defaults.rules.MinCashoutPoints, 1000);
    EXPECT_TRUE(defaults.rules.RatingAvailable);
    // Leaving the tiers out gives the three default ones, which is different from writing an empty
    // list: the next test expects "streakTiers": [] to be refused.
    EXPECT_EQ(defaults.rules.StreakTiers.size(), 3u);
    EXPECT_EQ(defaults.rules.RedeemIntervalDays, 15);
    // The field counts seconds, and chrono converts both sides to a common unit before comparing,
    // so 300 seconds equals 5 minutes.
    EXPECT_EQ(defaults.requestWindow, std::chrono::minutes(5));
    EXPECT_EQ(defaults.maxRequestBytes, 1u << 20);
}

TEST_F(DevelopmentSettingsTest, SettingsOutOfTheirSaneRangeAreRefusedByName) {
    // One refused text and the beginning of the message it must raise. The message may go on after
    // that, so a case can stop before details it does not want to pin.
    struct Case {
        const char* backend;
        const char* message;
    };
    // Apart from the fault under test, a case holds what its entry needs, so that another check
    // does not answer first: the quest with requiredProgress 0 still has an id and a rewardAmount.
    // 18446744073709551615 is the largest unsigned 64-bit number and would turn into -1 in a
    // signed one, so it must be refused before any such conversion. 1e309 is beyond the largest
    // double, about 1.8e308, and is reported under the full path 'backend.multiplier' instead of
    // the short name. "Coinbase" and "COINBASE" count as the same platform name.
    const Case cases[] = {
        {R"({"pointsPerLevel": 1e20})", "development setting 'pointsPerLevel' must be a whole number from 0 to 1000000"},
        {R"({"pointsPerLevel": -1})", "development setting 'pointsPerLevel' must be a whole number from 0 to 1000000"},
        {R"({"pointsPerLevel": 10.5})", "development setting 'pointsPerLevel' must be a whole number from 0 to 1000000"},
        {R"({"pointsPerLevel": "ten"})", "development setting 'pointsPerLevel' must be a whole number from 0 to 1000000"},
        {R"({"periodMaximum": 18446744073709551615})",
         "development setting 'periodMaximum' must be a whole number from 0 to 1000000000"},
        {R"({"periodHours": 0})", "development setting 'periodHours' must be a whole number from 1 to 8784"},
        {R"({"multiplier": -1})", "development setting 'multiplier' must be a number from 0 to 1000"},
        {R"({"multiplier": 1e309})", "development setting 'backend.multiplier' is out of range"},
        {R"({"maxEarnedPointsPerCall": -5})",
         "development setting 'maxEarnedPointsPerCall' must be a whole number from 0 to 1000000000"},
        {R"({"maxPartyPower": -1})", "development setting 'maxPartyPower' must be a whole number from 0 to 1000000000"},
        {R"({"maxPartyPower": 2.5})", "development setting 'maxPartyPower' must be a whole number from 0 to 1000000000"},
        {R"({"battleLevels": 0})", "development setting 'battleLevels' must be a whole number from 1 to 1000000"},
        {R"({"minCashoutPoints": -1})",
         "development setting 'minCashoutPoints' must be a whole number from 0 to 1000000000"},
        {R"({"requestWindowSeconds": 0})", "development setting 'requestWindowSeconds' must be a whole number from 1 to 86400"},
        {R"({"adUnitIds": {"banner": ""}})", "development setting 'banner' must be an advert unit id or NA"},
        {R"({"adUnitIds": {"rewarded": 7}})", "development setting 'rewarded' must be a text"},
        {R"({"cashout": {"cooldownHours": -1}})", "development setting 'cooldownHours' must be a whole number from 0 to 8784"},
        {R"({"cashout": {"currencies": [{"key": "BTC", "name": "Bitcoin", "symbol": "BTC"}]}})",
         "development setting 'cashout.currencies' must be currencies each with a lower-case key, a name and a symbol"},
        {R"({"cashout": {"currencies": [{"key": "btc", "name": "Bitcoin", "symbol": "BTC"}, {"key": "btc", "name": "B", "symbol": "B"}]}})",
         "development setting 'cashout.currencies' must be currencies of different keys"},
        {R"({"cashout": {"platforms": [{"name": "Coinbase", "currencies": ["eth"]}]}})",
         "development setting 'cashout.platforms' must be platforms whose currencies are keys of cashout.currencies"},
        {R"({"cashout": {"platforms": [{"name": "Coinbase", "currencies": ["btc"]}, {"name": "COINBASE", "currencies": ["btc"]}]}})",
         "development setting 'cashout.platforms' must be platforms of different names"},
        {R"({"cashout": {"lightningWalletWhitelist": {"kite": {"recommended": "yes"}}}})",
         "development setting 'cashout.lightningWalletWhitelist' must be a map of wallet ids each to {\"recommended\": true or false}"},
        {R"({"cashout": {"lightningWalletWhitelist": ["kite"]}})",
         "development setting 'cashout.lightningWalletWhitelist' must be a map of wallet ids each to {\"recommended\": true or false}"},
        {R"({"cashout": {"platforms": [{"name": "Coinbase", "currencies": []}]}})",
         "development setting 'cashout.platforms' must be platforms each with a list of currency keys"},
        {R"({"streakTiers": []})", "development setting 'streakTiers' must be a list of tiers, the first from 0 tokens"},
        {R"({"streakTiers": [{"requiredTokens": 2}]})",
         "development setting 'streakTiers' must be a list of tiers, the first from 0 tokens"},
        {R"({"streakTiers": [{"requiredTokens": 0}, {"requiredTokens": 0}]})",
         "development setting 'streakTiers' must be a list of tiers, the first from 0 tokens"},
        {R"({"streakTiers": [{"requiredTokens": 0, "tokenConsumptionRate": -1}]})",
         "development setting 'tokenConsumptionRate' must be a whole number from 0 to 1000000000"},
        {R"({"redeemIntervalDays": 0})", "development setting 'redeemIntervalDays' must be a whole number from 1 to 366"},
        {R"({"remoteConfig": ["threshold_consecutive_load_failures", 3]})",
         "development setting 'remoteConfig' must be a map of remote configuration keys to values"},
        {R"({"remoteConfig": {"interstitial_rate": 50, "nc_uri": {"path": "/"}}})",
         "development setting 'remoteConfig.nc_uri' must be a text, a number or true or false"},
        {R"({"remoteConfig": {"enable_referrals": null}})",
         "development setting 'remoteConfig.enable_referrals' must be a text, a number or true or false"},
        {R"({"quests": {"id": "q"}})", "development setting 'quests' must be a list of quests"},
        {R"({"quests": [{"rewardAmount": 5}]})", "development setting 'id' must be a text of 1 to 128 bytes"},
        {R"({"quests": [{"id": "q", "rewardAmount": 5}, {"id": "q", "rewardAmount": 5}]})",
         "development setting 'id' must be unique within the quests"},
        {R"({"quests": [{"id": "q", "questType": "WATCH_AD", "rewardAmount": 5}]})",
         "development setting 'questType' must be one of PLAY_ANY_GAME LAUNCH_GAME LAUNCH_URL"},
        {R"({"quests": [{"id": "q", "rewardType": "GEMS", "rewardAmount": 5}]})",
         "development setting 'rewardType' must be one of PLAYER_POINTS STREAK_POINTS STREAK_TOKENS KEEP_STREAK"},
        {R"({"quests": [{"id": "q", "rewardAmount": 0}]})", "development setting 'rewardAmount' must be a whole number from 1"},
        {R"({"quests": [{"id": "q", "rewardAmount": 5, "requiredProgress": 0}]})",
         "development setting 'requiredProgress' must be a whole number from 1"},
        {R"({"quests": [{"id": "q", "rewardAmount": 5, "questType": "LAUNCH_URL", "url": "javascript:void"}]})",
         "development setting 'url' must be a web address"},
        {R"({"quests": [{"id": "q", "rewardAmount": 5, "questType": "LAUNCH_GAME", "landingUrl": "https://s.example"}]})",
         "development setting 'bundleId' must be the target app's identifier"},
        {R"({"quests": [{"id": "q", "rewardAmount": 5, "questType": "LAUNCH_GAME", "bundleId": "com.vantor.kiterun"}]})",
         "development setting 'landingUrl' must be a web address"},
        {R"({"maxRequestBytes": 100})",
         "development setting 'maxRequestBytes' must be a whole number from 1024 to 67108864"},
    };
    for (const auto& c : cases) {
        // Adds the JSON text to any failure inside the loop; without it a failure would give the
        // same source line for every case.
        SCOPED_TRACE(c.backend);
        // rfind with position 0 can match at the start only, so this means "begins with" and gives
        // npos otherwise. For example, "must be a whole number from 1" accepts whatever upper
        // limit follows. The second call of Failure runs only when the check fails, to print the
        // actual message.
        EXPECT_EQ(Failure(c.backend).rfind(c.message, 0), 0u) << Failure(c.backend);
    }
    // One hundred thousand open brackets must be stopped by the depth limit of 64, since a reader
    // that recursed once per bracket could run out of stack. The brackets are also never closed,
    // so the depth has to be reported before the end of the text is. The phrase is searched for
    // anywhere in the message, not at its start.
    EXPECT_NE(Failure(std::string(100000, '[')).find("nested deeper than 64 levels"), std::string::npos);
}

TEST_F(DevelopmentSettingsTest, PromotionsLoadAndCodesThatCannotBeRedeemedAreRefusedByName) {
    // "promotions" stands beside "backend" at the top level of the file, so LoadBackend, which
    // wraps its text in "backend", cannot write it.
    auto load = [&](const std::string& promotions) {
        std::ofstream(folder / app::DevelopmentSettings::kFileName) << R"({"promotions": )" + promotions + "}";
        return app::DevelopmentSettings::Load(folder);
    };
    // The first promo code gives all of its fields and the second just its code, which pins what
    // an omission means: 0 points and no end time. The missing end stays an empty optional,
    // distinct from an end at 0.
    auto settings = load(R"({"promoCodes": [{"code": "A1", "points": 5, "endsAtMs": 1000, "action": "https://x.example/a"},
                                            {"code": "B2"}], "discordCodePrefix": "DC-", "discordCodes": ["DC-1"],
                                "referrerPoints": 7, "referredPoints": 3, "referralLinkPrefix": "app://r?c=",
                                "followNetworks": [{"network": "X", "points": 25}]})");
    const auto& p = settings.promotions;
    ASSERT_EQ(p.PromoCodes.size(), 2u);
    EXPECT_EQ(p.PromoCodes[0].Code, "A1");
    EXPECT_EQ(p.PromoCodes[0].Points, 5);
    EXPECT_EQ(p.PromoCodes[0].EndsAtMs, 1000);
    EXPECT_EQ(p.PromoCodes[0].Action, "https://x.example/a");
    EXPECT_EQ(p.PromoCodes[1].Points, 0);
    EXPECT_FALSE(p.PromoCodes[1].EndsAtMs.has_value());
    EXPECT_EQ(p.DiscordCodePrefix, "DC-");
    EXPECT_EQ(p.DiscordCodes, std::vector<std::string>{"DC-1"});
    EXPECT_EQ(p.ReferrerPoints, 7);
    EXPECT_EQ(p.ReferredPoints, 3);
    EXPECT_EQ(p.ReferralLinkPrefix, "app://r?c=");
    ASSERT_EQ(p.FollowNetworks.size(), 1u);
    EXPECT_EQ(p.FollowNetworks[0].Network, "X");
    EXPECT_EQ(p.FollowNetworks[0].Points, 25);

    // Each row breaks one rule. A promo code may leave out its points, but a followed network with
    // 0 points is refused, and so are an empty Discord code and an empty link prefix. The vector
    // is a temporary that the range-for keeps alive until the loop ends.
    for (auto [promotions, message] : std::vector<std::pair<const char*, const char*>>{
             {R"({"promoCodes": {}})", "development setting 'promotions.promoCodes' must be a list of promo codes"},
             {R"({"promoCodes": [{"points": 5}]})", "development setting 'code' must be a non-empty code"},
             {R"({"promoCodes": [{"code": "A", "points": -5}]})", "development setting 'points' must be a whole number"},
             {R"({"promoCodes": [{"code": "A", "action": "javascript:x"}]})", "development setting 'action' must be a web address"},
             {R"({"discordCodes": [""]})", "development setting 'promotions.discordCodes' must be a list of codes"},
             {R"({"referrerPoints": -1})", "development setting 'referrerPoints' must be a whole number"},
             {R"({"referralLinkPrefix": ""})", "development setting 'referralLinkPrefix' must be the start of a link"},
             {R"({"followNetworks": [{"points": 5}]})", "development setting 'network' must be a network's name"},
             {R"({"followNetworks": [{"network": "X", "points": 0}]})", "development setting 'points' must be a whole number"}}) {
        SCOPED_TRACE(promotions);
        try {
            load(promotions);
            // Reached only when load did not throw. It records the failure without leaving the
            // test, so the remaining rows still run.
            ADD_FAILURE() << "loaded";
        } catch (const rt::FormatException& e) {
            EXPECT_EQ(e.Message().rfind(message, 0), 0u) << e.Message();
        }
    }
}

TEST_F(DevelopmentSettingsTest, RewardOffersLoadAndOffersThatCannotBeUsedAreRefusedByName) {
    auto load = [&](const std::string& offers) {
        std::ofstream(folder / app::DevelopmentSettings::kFileName) << R"({"rewardOffers": )" + offers + "}";
        return app::DevelopmentSettings::Load(folder);
    };
    // Gift "g" sets both optional fields and "h" neither, so the checks below tell a value that
    // was read from one that was left unset.
    auto settings = load(R"({"gifts": [{"id": "g", "points": 5, "endsAtMs": 1000, "durationSeconds": 1.5}, {"id": "h", "points": 1}],
                             "multipliers": [{"id": "m", "value": 1.5, "endsAtMs": 2000}]})");
    const auto& o = settings.rewardOffers;
    ASSERT_EQ(o.Gifts.size(), 2u);
    EXPECT_EQ(o.Gifts[0].Id, "g");
    EXPECT_EQ(o.Gifts[0].Points, 5);
    EXPECT_EQ(o.Gifts[0].EndsAtMs, 1000);
    EXPECT_EQ(o.Gifts[0].DurationSeconds, 1.5);
    EXPECT_FALSE(o.Gifts[1].EndsAtMs.has_value());
    EXPECT_FALSE(o.Gifts[1].DurationSeconds.has_value());
    ASSERT_EQ(o.Multipliers.size(), 1u);
    EXPECT_EQ(o.Multipliers[0].Value, 1.5);
    EXPECT_EQ(o.Multipliers[0].EndsAtMs, 2000);

    // Gifts and multipliers differ in what they may omit: gift "h" above loads without endsAtMs,
    // while a multiplier without it is refused. A multiplier of 0 is refused as well, and an id
    // may not occur twice within its list.
    for (auto [offers, message] : std::vector<std::pair<const char*, const char*>>{
             {R"({"gifts": {}})", "development setting 'gifts' must be a list"},
             {R"({"gifts": [{"points": 5}]})", "development setting 'id' must be a text of 1 to 128 bytes"},
             {R"({"gifts": [{"id": "g", "points": 5}, {"id": "g", "points": 6}]})", "development setting 'id' must be unique within its list"},
             {R"({"gifts": [{"id": "g", "points": -5}]})", "development setting 'points' must be a whole number"},
             {R"({"multipliers": [{"id": "m", "value": 0, "endsAtMs": 5}]})", "development setting 'value' must be a number"},
             {R"({"multipliers": [{"id": "m", "value": 2}]})", "development setting 'endsAtMs' must be the multiplier's end"}}) {
        SCOPED_TRACE(offers);
        try {
            load(offers);
            ADD_FAILURE() << "loaded";
        } catch (const rt::FormatException& e) {
            EXPECT_EQ(e.Message().rfind(message, 0), 0u) << e.Message();
        }
    }
}

TEST_F(DevelopmentSettingsTest, TheRemoteConfigurationMapIsWhatTheBackendAnswers) {
    auto settings = LoadBackend(R"({"remoteConfig": {"threshold_consecutive_load_failures_rewarded": 3,
        "interstitial_rate": 33.5, "enable_referrals": true, "nc_uri": "https://example.test/nc"}})");
    // The deployment settings come from the configuration directory that FindConfigDirectory
    // returns, not from the fixture's folder, so this test also needs that directory to hold
    // settings that load.
    auto deployment = platform::deployment::DeploymentSettings::Load({platform::deployment::DeploymentSettings::FindConfigDirectory(), {}});
    auto minter = std::make_shared<platform::signin::ProviderTokenMinter>(std::filesystem::path(),
                                                                          platform::signin::ProviderTokenMinter::Options{});
    platform::backend::DevelopmentBackend backend(settings.BackendOptions({}, deployment, minter));
    // Asks the backend itself instead of reading settings.remoteConfig, so the check covers the
    // way through BackendOptions as well as the parsing.
    const auto reply = backend.FetchRemoteConfig().GetResult();
    // ordered_json keeps its keys in insertion order and compares them in that order, so the reply
    // must match the file in sequence as well as in content. The four values cover a whole number,
    // a fraction, a boolean and a text.
    EXPECT_EQ(reply.Values, nlohmann::ordered_json::parse(R"({"threshold_consecutive_load_failures_rewarded": 3,
        "interstitial_rate": 33.5, "enable_referrals": true, "nc_uri": "https://example.test/nc"})"));
    // The media host's pages are named by its origin, known once it serves; without a host they are left out.
    auto pages = LoadBackend(R"({"remoteConfig": {"nc_uri": "{mediaHost}/nc/", "web_view_domain_whitelist": "{mediaHost}",
        "both": "{mediaHost},{mediaHost}", "interstitial_rate": 33}})");
    // The three texts hold the mark before a path, as the whole value and twice in one value.
    // "both" would still contain a mark if the replacement stopped at the first match. The number
    // 33 passes through unchanged.
    EXPECT_EQ(pages.RemoteConfigFor("https://127.0.0.1:4433"), nlohmann::ordered_json::parse(R"({"nc_uri": "https://127.0.0.1:4433/nc/",
        "web_view_domain_whitelist": "https://127.0.0.1:4433", "both": "https://127.0.0.1:4433,https://127.0.0.1:4433",
        "interstitial_rate": 33})"));
    EXPECT_EQ(pages.RemoteConfigFor(std::nullopt), nlohmann::ordered_json::parse(R"({"interstitial_rate": 33})"));
    // Without the map the backend answers no values, and the client keeps its defaults.
    EXPECT_EQ(LoadBackend("{}").remoteConfig, nlohmann::ordered_json::object());
}

TEST_F(DevelopmentSettingsTest, MessagesLoadAndOnesTheClientCouldNotNameAreRefused) {
    auto load = [&](const std::string& messages) {
        std::ofstream(folder / app::DevelopmentSettings::kFileName) << R"({"messageCenter": {"messages": )" + messages + "}}";
        return app::DevelopmentSettings::Load(folder);
    };
    // The second message gives just the two fields a message cannot do without, "mid" and "type".
    // The mids 2 and 5 show that they need not start at 1 or follow on from each other.
    auto settings = load(R"([{"mid": 2, "type": "promo", "title": "Sale", "text": "Half off", "popup": true}, {"mid": 5, "type": "news"}])");
    ASSERT_EQ(settings.messages.size(), 2u);
    EXPECT_EQ(settings.messages[0].Mid, 2);
    EXPECT_EQ(settings.messages[0].Title, "Sale");
    EXPECT_EQ(settings.messages[0].Text, "Half off");
    EXPECT_TRUE(settings.messages[0].Popup);
    EXPECT_FALSE(settings.messages[1].Popup); // not named: in the list only
    // Shared by the cases where the list or an entry has the wrong form: not a list, an entry that
    // is no object, a missing type, a repeated mid. A field that is present with a bad value is
    // reported under its own name instead.
    const std::string shape = "development setting 'messageCenter.messages' must be a list of messages";
    // The mid must fit a signed 32-bit integer and be positive, so the cases sit just outside both
    // ends: 0, and 2147483648, which is one more than the largest allowed. The second member is a
    // std::string here so that the shared text and the literals can stand in one table.
    for (auto [messages, message] : std::vector<std::pair<const char*, std::string>>{
             {R"({})", shape},
             {R"([7])", shape},
             {R"([{"mid": 1}])", shape},
             {R"([{"mid": 1, "type": "a"}, {"mid": 1, "type": "b"}])", shape},
             {R"([{"mid": 0, "type": "a"}])", "development setting 'mid' must be a whole number from 1 to 2147483647"},
             {R"([{"mid": 2147483648, "type": "a"}])", "development setting 'mid' must be a whole number from 1 to 2147483647"},
             {R"([{"mid": 1, "type": 3}])", "development setting 'type' must be a text"}}) {
        SCOPED_TRACE(messages);
        try {
            load(messages);
            ADD_FAILURE() << "loaded";
        } catch (const rt::FormatException& e) {
            EXPECT_EQ(e.Message().rfind(message, 0), 0u) << e.Message();
        }
    }
}
