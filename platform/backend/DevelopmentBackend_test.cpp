/*
 * Runs DevelopmentBackend in the test process, on a temporary folder and a clock the tests move by
 * hand, and checks its replies, stored state, mails and log lines. A call is stamped with the
 * clock, signed, encoded, given to Handle and decoded again, so an error reply surfaces as a
 * FunctionsException. Repeating an accepted request with the same data in the same millisecond
 * counts as a replay, which is why so many steps first move the clock. Boot stands for a restart:
 * it builds a new backend from the fixture's fields on the same folder, so what is still known
 * afterwards came from the store. The derived fixtures add log capture and mailbox helpers, then
 * helpers for cash-outs.
 */
#include "platform/backend/DevelopmentBackend.h"

#include "platform/backend/Base64Url.h"
#include "platform/backend/BackendLog.h"
#include "platform/backend/CallableWire.h"
#include "platform/backend/EmailAuthProvider.h"
#include "platform/backend/FirebaseException.h"
#include "platform/backend/FunctionsException.h"
#include "platform/backend/GoogleAuthProvider.h"
#include "platform/backend/RequestSignature.h"
#include "runtime/Bech32.h"
#include "runtime/Text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>

using namespace platform::backend;
using Json = nlohmann::ordered_json;

namespace {

// Boot hands this key to the backend and Request signs with it by default, so the two sides agree
// unless a test passes another key on purpose.
constexpr const char* kKey = "DEVKEYABCDEFGHIJKL";

// Holds the settings a test may change before calling Boot, the clock shared by requests and
// backend, and the backend itself. A changed setting has no effect until the next Boot, whereas a
// changed clock counts at once.
class DevelopmentBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name gives each test its own folder, so tests of one run never see each
        // other's accounts.
        folder = std::filesystem::temp_directory_path() /
                 ("devbackend-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was broken off may have left its folder behind; old accounts there would make
        // the sign-ups of this run fail.
        std::filesystem::remove_all(folder);
        Boot();
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Starts or restarts the backend on the test's folder. With the defaults a level pays 10
    // points and a period at most 25, so the third level of a period pays only 5; cashing out
    // takes 1000 points.
    void Boot(std::vector<DevelopmentBackend::Avatar> avatars = {}, int periodMaximum = 25, int minCashoutPoints = 1000) {
        // The old backend goes first, so that two of them never have the same database open, and
        // so that nothing it held only in memory can reach the new one.
        backend.reset();
        DevelopmentBackend::Options options;
        options.Avatars = std::move(avatars);
        options.DataFolder = folder;
        options.SigningKey = kKey;
        options.TokenKey = tokenKey;
        // The lambda reads the fixture's clock at each call, so moving the clock changes the
        // running backend's time without another Boot.
        options.Auth.Now = [this] { return now; };
        options.Rules.PointsPerLevel = 10;
        options.Rules.PeriodMaximum = periodMaximum;
        options.Rules.MinCashoutPoints = minCashoutPoints;
        options.Promotions = promotions;
        options.Offers = offers;
        // Runs after the three rules above are set, so a test's hook has the last word on them
        // too.
        if (adjustRules) adjustRules(options.Rules);
        options.Messages = messages;
        options.Polaroid = polaroid;
        backend = std::make_unique<DevelopmentBackend>(options);
    }

    // Every account gets the same password, which lets later sign-ins in the tests repeat it as a
    // literal.
    IBackendTransport::Account SignUp(const std::string& email) {
        return backend->SignUp(email, "correct horse battery").GetResult();
    }

    // Calls a function as the client does: the time of sending added, the data signed for the uid, the id
    // token alongside.
    Json Call(const std::string& function, Json data, const std::optional<std::string>& idToken,
              const std::optional<std::string>& signedUid, const std::string& key = kKey) {
        return CallableWire::DecodeReply(backend->Handle(Request(function, std::move(data), idToken, signedUid, key)));
    }
    // Builds the signed envelope without sending it. Tests use it directly when they must send the
    // very same envelope twice or alter it in between; Call uses it for everything else.
    IBackendTransport::CallableRequest Request(const std::string& function, Json data,
                                               const std::optional<std::string>& idToken,
                                               const std::optional<std::string>& signedUid,
                                               const std::string& key = kKey) {
        if (!data.is_object()) data = Json::object();
        // A time given by the test is kept, which is how stale, future and malformed times get
        // into an otherwise correctly signed request.
        if (!data.contains("currenttimeutc")) data["currenttimeutc"] = rt::FormatDouble(NowMs());
        // The signature is computed over the data with its time but without a sig field: the right
        // side of an assignment is evaluated before the left side inserts the key.
        data["sig"] = ComputeSignature(data, signedUid, key);
        return {function, CallableWire::EncodeRequest(data), idToken};
    }
    // A call as above a millisecond later, so that a request repeated on purpose is signed anew.
    Json Fresh(const std::string& function, Json data, const std::optional<std::string>& idToken,
               const std::optional<std::string>& signedUid) {
        // The time is part of what is signed, so one millisecond is enough to give equal data a
        // new signature.
        now += std::chrono::milliseconds(1);
        return Call(function, std::move(data), idToken, signedUid);
    }
    // Milliseconds since 1970 as a double, the unit currenttimeutc is sent in; a double holds
    // whole milliseconds of this size exactly.
    double NowMs() const { return std::chrono::duration<double, std::milli>(now.time_since_epoch()).count(); }

    // Turns a refused call into one comparable string, the status name, a blank and the message,
    // and a call that went through into "no error". Any other exception type passes through and
    // fails the test.
    std::string ErrorOf(const std::function<void()>& call) {
        try {
            call();
        } catch (const FunctionsException& e) {
            return std::string(FunctionsException::StatusName(e.ErrorCode())) + " " + e.Message();
        }
        return "no error";
    }

    std::filesystem::path folder;
    // Changing this before a Boot makes the new backend refuse id tokens made by the earlier one;
    // leaving it alone keeps them usable over a restart.
    std::string tokenKey = "token-key-for-tests";
    DevelopmentBackend::PromotionRules promotions;
    DevelopmentBackend::RewardOffers offers;
    // Changes the rules of the next Boot.
    std::function<void(DevelopmentBackend::GameRules&)> adjustRules;
    std::vector<DevelopmentStore::Message> messages;
    Json polaroid;
    // A fixed start at 09:00 UTC, so that printed times and the time left until midnight can be
    // written as constants in the tests.
    std::chrono::system_clock::time_point now = std::chrono::sys_days(std::chrono::year{2026} / 12 / 26) + std::chrono::hours(9);
    std::unique_ptr<DevelopmentBackend> backend;
};

} // namespace

// Each player gets the configured messages; the reward configuration counts the unread ones and names the
// pop-ups not yet seen, and only the holder of a valid id token marks them, each player's own.
TEST_F(DevelopmentBackendTest, MessagesAreCountedAndOfferedAsPopUpsAndMarkedOnlyByTheirOwnPlayer) {
    // Number, type, title, text and the pop-up flag: messages 2 and 3 are pop-ups, message 1 is
    // not and must never be listed among them.
    messages = {{1, "welcome", "Welcome", "Hello", false},
                {2, "promo", "Sale", "Half off", true},
                {3, "news", "News", "Read on", true}};
    Boot();
    auto jane = SignUp("jane@example.com");
    auto john = SignUp("john@example.com");
    // Reads a player's notification center through the reward configuration, and on the way checks
    // that the top-level newMessages flag is true exactly when the count inside is above zero.
    auto center = [&](const IBackendTransport::Account& who) {
        now += std::chrono::milliseconds(1); // a new request signature each time
        auto config = Call("vantorsdk-userRewardConfig", Json::object(), who.IdToken, who.Uid);
        EXPECT_EQ(config["newMessages"], config["notificationCenter"]["newMessages"].get<int>() > 0);
        return config["notificationCenter"];
    };
    // Pop-ups are keyed by the message number as text, each with its number and type only, not its
    // title or body.
    const Json both = {{"2", {{"mid", 2}, {"type", "promo"}}}, {"3", {{"mid", 3}, {"type", "news"}}}};
    const Json onlyNews = {{"3", {{"mid", 3}, {"type", "news"}}}};
    // ordered_json compares objects with their key order, so this literal, like the other
    // whole-object ones below, must list its keys in the order the backend writes them.
    EXPECT_EQ(center(jane), (Json{{"newMessages", 3}, {"popupMessages", both}}));
    // No clock step is needed here: the signature also covers the uid, so the same data signed for
    // nobody differs from the player's last request.
    auto signedOut = Call("vantorsdk-userRewardConfig", Json::object(), std::nullopt, std::nullopt);
    EXPECT_EQ(signedOut["notificationCenter"], Json::object());
    EXPECT_EQ(signedOut["newMessages"], false);

    // One way of opening messages: whether the token is accepted, and which message numbers the
    // view then holds. A refused token gives an unauthorized, empty view, while an unknown message
    // gives an authorized, empty one.
    struct Step {
        const char* what;
        std::function<DevelopmentBackend::MessageView()> open;
        bool authorized;
        std::vector<std::int64_t> shown;
    };
    const Step steps[] = {
        {"a pop-up shown without the seen flag", [&] { return backend->OpenMessage(jane.IdToken, 2, false); }, true, {2}},
        {"a token that is not one", [&] { return backend->OpenMessage("not.a.token", 2, true); }, false, {}},
        {"a damaged token", [&] { return backend->OpenMessageCenter(john.IdToken + "x"); }, false, {}},
        {"a message the player lacks", [&] { return backend->OpenMessage(jane.IdToken, 99, true); }, true, {}},
        {"a message that is no pop-up", [&] { return backend->OpenMessage(jane.IdToken, 1, true); }, true, {1}},
    };
    // None of these steps may change anything, so after each of them the count must still be 3 and
    // both pop-ups must still be offered.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        auto view = step.open();
        EXPECT_EQ(view.Authorized, step.authorized);
        std::vector<std::int64_t> shown;
        for (const auto& m : view.Messages) shown.push_back(m.Mid);
        EXPECT_EQ(shown, step.shown);
        EXPECT_EQ(center(jane), (Json{{"newMessages", 3}, {"popupMessages", both}}));
    }
    // The pop-up seen is asked for no more, for that player only.
    EXPECT_EQ(backend->OpenMessage(jane.IdToken, 2, true).Messages.at(0).Title, "Sale");
    // Seen and read are two separate marks: message 2 is no longer offered as a pop-up, but it
    // still counts among the 3 unread ones.
    EXPECT_EQ(center(jane), (Json{{"newMessages", 3}, {"popupMessages", onlyNews}}));
    // The main page shows them all and marks them read.
    auto page = backend->OpenMessageCenter(jane.IdToken);
    // Asserted rather than expected, because the next line indexes up to the third message.
    ASSERT_EQ(page.Messages.size(), 3u);
    EXPECT_TRUE(page.Messages[0].Read && page.Messages[2].Read);
    // The other direction of the same rule: reading everything brings the count to 0, yet message
    // 3 stays a pop-up because it was never opened with the seen flag.
    EXPECT_EQ(center(jane), (Json{{"newMessages", 0}, {"popupMessages", onlyNews}}));
    EXPECT_EQ(center(john), (Json{{"newMessages", 3}, {"popupMessages", both}}));

    // A later backend on the folder keeps the marks; a message added to the settings comes unread.
    messages.push_back({4, "gift", "Gift", "For you", false});
    Boot();
    // Jane had read three messages, so only the added one is new to her; John had read none, so
    // his count goes from 3 to 4.
    EXPECT_EQ(center(jane), (Json{{"newMessages", 1}, {"popupMessages", onlyNews}}));
    EXPECT_EQ(center(john)["newMessages"], 4);
    // The messages go with the account.
    backend->Store().DeleteAccount(jane.Uid);
    EXPECT_TRUE(backend->Store().LoadMessages(jane.Uid).empty());
    EXPECT_EQ(backend->Store().LoadMessages(john.Uid).size(), 4u);
}

TEST_F(DevelopmentBackendTest, GiftsAndUniqueMultipliersAreUsedOncePerPlayerUntilTheirEnd) {
    const std::int64_t nowMs = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    // Id, points, optional end and optional duration. The first gift never ends; the second ends
    // one second from now, which leaves room for the few one-millisecond steps before it is
    // redeemed.
    offers.Gifts = {{"g1", 1000, std::nullopt, 2.5}, {"ending", 50, nowMs + 1000, std::nullopt}};
    // The first multiplier runs for another 30 minutes; the second ended a millisecond ago, so it
    // is known but can no longer be activated.
    offers.Multipliers = {{"m2", 2.0, nowMs + 1'800'000}, {"gone", 3.0, nowMs - 1}};
    Boot({}, 1000);
    auto jane = SignUp("jane@example.com");
    auto john = SignUp("john@example.com");
    auto config = [&](const IBackendTransport::Account& who) {
        return Fresh("vantorsdk-userRewardConfig", Json::object(), who.IdToken, who.Uid);
    };
    struct Step {
        const IBackendTransport::Account* who;
        const char* function;
        Json data;
        Json reply;
    };
    // The steps build on each other: the same gift is new to Jane, then used by her, yet still new
    // to John. The reply carries a duration only if the gift has one, so the second gift's reply
    // ends after its points.
    for (const Step& step : {
             // The server's amount counts: a request naming its own points gets the gift's.
             Step{&jane, "redeemVantorPointsGift", {{"giftId", "g1"}, {"vantorPoints", 99999}},
                  {{"action", "Redeemed"}, {"vantorPoints", 1000}, {"duration", 2.5}}},
             Step{&jane, "redeemVantorPointsGift", {{"giftId", "g1"}}, {{"action", "AlreadyRedeemed"}}},
             Step{&john, "redeemVantorPointsGift", {{"giftId", "g1"}}, {{"action", "Redeemed"}, {"vantorPoints", 1000}, {"duration", 2.5}}},
             Step{&jane, "redeemVantorPointsGift", {{"giftId", "ending"}}, {{"action", "Redeemed"}, {"vantorPoints", 50}}},
             Step{&jane, "applyUniqueMultiplier", {{"multiplierId", "nobody-knows"}}, {{"action", "Unknown"}}},
             Step{&jane, "applyUniqueMultiplier", {{"multiplierId", "gone"}}, {{"action", "Expired"}}},
             Step{&jane, "applyUniqueMultiplier", {{"multiplierId", "m2"}}, {{"action", "Activated"}, {"multiplierValue", 2.0}}},
             Step{&jane, "applyUniqueMultiplier", {{"multiplierId", "m2"}}, {{"action", "AlreadyActivated"}}},
         }) {
        SCOPED_TRACE(step.data.dump());
        EXPECT_EQ(Fresh(step.function, step.data, step.who->IdToken, step.who->Uid), step.reply);
    }
    // An absent, non-text or empty gift id is a malformed request. Only the start of the error is
    // compared, rfind at position 0 being a prefix test, so the wording after the status may
    // change.
    for (const Json& bad : {Json::object(), Json{{"giftId", 7}}, Json{{"giftId", ""}}})
        EXPECT_EQ(ErrorOf([&] { Fresh("redeemVantorPointsGift", bad, jane.IdToken, jane.Uid); }).rfind("INVALID_ARGUMENT", 0), 0u);
    // An unknown gift is an error, whereas an unknown multiplier above got an ordinary reply with
    // the action Unknown; a client has to handle both forms.
    EXPECT_EQ(ErrorOf([&] { Fresh("redeemVantorPointsGift", {{"giftId", "g2"}}, jane.IdToken, jane.Uid); }).rfind("NOT_FOUND", 0), 0u);
    EXPECT_EQ(ErrorOf([&] { Fresh("applyUniqueMultiplier", {{"multiplierId", 2}}, jane.IdToken, jane.Uid); }).rfind("INVALID_ARGUMENT", 0), 0u);
    EXPECT_EQ(ErrorOf([&] { Call("applyUniqueMultiplier", {{"multiplierId", "m2"}}, std::nullopt, std::nullopt); }).rfind("UNAUTHENTICATED", 0), 0u);

    // The activated multiplier is in the configuration and pays the next level until its end.
    EXPECT_EQ(config(jane)["vantorPoints"], 1050);
    EXPECT_EQ(config(jane)["multiplier"], 2.0);
    EXPECT_EQ(config(jane)["multiplierExpiresAt"], nowMs + 1'800'000);
    EXPECT_EQ(config(john)["multiplier"], 1.0);
    // The multiplier applies to what a level pays: 10 times 2.0 is 20 for Jane, while John, who
    // activated nothing, gets the plain 10.
    EXPECT_EQ(Fresh("vantorsdk-levelComplete", Json::object(), jane.IdToken, jane.Uid)["pointsAwarded"], 20);
    EXPECT_EQ(Fresh("vantorsdk-levelComplete", Json::object(), john.IdToken, john.Uid)["pointsAwarded"], 10);
    // The message center's main page offers each player what it can still use, in the settings' order.
    auto offered = [&](const IBackendTransport::Account& who) {
        // Builds one text per offer, the id followed by its used and ended marks, so that order
        // and state are compared together.
        std::vector<std::string> states;
        for (const auto& offer : backend->OpenMessageCenter(who.IdToken).Offers)
            states.push_back(offer.Id + (offer.Used ? " used" : "") + (offer.Ended ? " ended" : ""));
        return states;
    };
    // Used is kept per player and ended is the same for both: Jane has used three offers, John
    // only the first gift, and the multiplier that ended before the start is ended for each.
    EXPECT_EQ(offered(jane), (std::vector<std::string>{"g1 used", "ending used", "m2 used", "gone ended"}));
    EXPECT_EQ(offered(john), (std::vector<std::string>{"g1 used", "ending", "m2", "gone ended"}));
    // Far enough to pass both the second gift's end and the multiplier's 30 minutes.
    now += std::chrono::minutes(40);
    EXPECT_EQ(offered(john), (std::vector<std::string>{"g1 used", "ending ended", "m2 ended", "gone ended"}));
    // An ended multiplier falls back to the neutral factor 1.0 with an expiry of 0, rather than
    // staying listed with a past time.
    EXPECT_EQ(config(jane)["multiplier"], 1.0);
    EXPECT_EQ(config(jane)["multiplierExpiresAt"], 0);
    EXPECT_EQ(Fresh("vantorsdk-levelComplete", Json::object(), jane.IdToken, jane.Uid)["pointsAwarded"], 10);
    EXPECT_EQ(Fresh("redeemVantorPointsGift", {{"giftId", "ending"}}, john.IdToken, john.Uid), (Json{{"action", "Expired"}}));

    // A replayed redemption is refused by the replay rule and credits nothing; a later backend on the same
    // folder remembers what was used.
    Boot({}, 1000);
    auto newcomer = SignUp("newcomer@example.com");
    // The envelope is kept so that it can be sent twice; Fresh would sign the second one anew and
    // meet the gift's own rule instead of the replay rule.
    auto gift = Request("redeemVantorPointsGift", {{"giftId", "g1"}}, newcomer.IdToken, newcomer.Uid);
    EXPECT_EQ(CallableWire::DecodeReply(backend->Handle(gift))["action"], "Redeemed");
    EXPECT_EQ(ErrorOf([&] { CallableWire::DecodeReply(backend->Handle(gift)); }), "PERMISSION_DENIED The request was already accepted.");
    // Credited once: 1000 points, not 2000.
    EXPECT_EQ(config(newcomer)["vantorPoints"], 1000);
    EXPECT_EQ(Fresh("redeemVantorPointsGift", {{"giftId", "g1"}}, jane.IdToken, jane.Uid), (Json{{"action", "AlreadyRedeemed"}}));
}

TEST_F(DevelopmentBackendTest, APromoCodeCreditsEachPlayerOnceUntilItsEnd) {
    // The end of the second code lies one second ahead. The calls before the clock moves below are
    // made at the start time, so the code is still open for them.
    const auto end = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() + 1000;
    // Code, points, optional end and a link. The second code is written in mixed case and redeemed
    // in capitals below, so the stored spelling must not matter either.
    promotions.PromoCodes = {{"WELCOME100", 100, std::nullopt, ""},
                             {"Ending", 5, end, "https://vantor.example/day"}};
    promotions.DiscordCodes = {"DISCORD-7F3K9Q"};
    Boot();
    auto jane = SignUp("jane@example.com");
    auto john = SignUp("john@example.com");
    // Uses Call without moving the clock, which works because different codes, or different
    // players, already give different signatures.
    auto redeem = [&](const IBackendTransport::Account& who, const std::string& code) {
        return Call("vantorsdk-resolveBuid", {{"buid", code}}, who.IdToken, who.Uid);
    };
    auto points = [&](const IBackendTransport::Account& who) {
        return Call("vantorsdk-userRewardConfig", Json::object(), who.IdToken, who.Uid)["vantorPoints"].get<int>();
    };
    struct Step {
        const IBackendTransport::Account* who;
        const char* code;
        Json reply;
    };
    // One function serves several kinds of code. A promo code's link comes back as the action, a
    // code starting with DISCORD- is answered as a Discord verification, and a code matching
    // nothing is reported as an unknown referral.
    for (const Step& step : {
             Step{&jane, "WELCOME100", {{"code", "SUCCESS"}}},
             Step{&jane, "welcome100", {{"code", "ALREADY_ACTIVATED"}}},
             Step{&john, "Welcome100", {{"code", "SUCCESS"}}},
             Step{&jane, "ENDING", {{"code", "SUCCESS"}, {"action", "https://vantor.example/day"}}},
             Step{&jane, "discord-7f3k9q", {{"code", "DISCORD_VERIFICATION_SUCCESS"}}},
             Step{&jane, "DISCORD-000000", {{"code", "DISCORD_ID_NOT_FOUND"}}},
             Step{&jane, "SOMEONES-REFERRAL", {{"code", "REFERRAL_NOT_FOUND"}}},
         }) {
        SCOPED_TRACE(step.code);
        EXPECT_EQ(redeem(*step.who, step.code), step.reply);
    }
    // Jane has 100 + 5; the Discord verification succeeded but pays no points.
    EXPECT_EQ(points(jane), 105);
    EXPECT_EQ(points(john), 100);
    now += std::chrono::seconds(2);
    // An ended code is an ordinary reply with a code of its own, not a thrown error, and John's
    // balance stays at 100.
    EXPECT_EQ(redeem(john, "ENDING"), (Json{{"code", "DEADLINE_EXCEEDED"}}));
    EXPECT_EQ(points(john), 100);

    // A later backend on the same folder remembers who redeemed what.
    Boot();
    EXPECT_EQ(redeem(jane, "WELCOME100"), (Json{{"code", "ALREADY_ACTIVATED"}}));
    // Without a sign-in there is nobody to credit, and an empty code is malformed rather than
    // unknown.
    EXPECT_EQ(ErrorOf([&] { Call("vantorsdk-resolveBuid", {{"buid", "WELCOME100"}}, std::nullopt, std::nullopt); }).rfind("UNAUTHENTICATED", 0), 0u);
    EXPECT_EQ(ErrorOf([&] { redeem(jane, ""); }).rfind("INVALID_ARGUMENT", 0), 0u);
}

TEST_F(DevelopmentBackendTest, AReferralTokenCreditsBothPlayersOnce) {
    // The owner of a token earns 100 for each player who uses it, and that player earns 40 once.
    promotions.ReferrerPoints = 100;
    promotions.ReferredPoints = 40;
    promotions.ReferralLinkPrefix = "app://referral?vantor_code=";
    Boot();
    auto jane = SignUp("jane@example.com");
    auto john = SignUp("john@example.com");
    auto mary = SignUp("mary@example.com");
    auto create = [&](const IBackendTransport::Account& who) {
        return Fresh("vantorsdk-createReferral", Json::object(), who.IdToken, who.Uid);
    };
    auto points = [&](const IBackendTransport::Account& who) {
        return Fresh("vantorsdk-userRewardConfig", Json::object(), who.IdToken, who.Uid)["vantorPoints"].get<int>();
    };
    // The reply is kept whole, so that the later calls can show that token and link stay the same
    // for this player.
    Json janes = create(jane);
    const std::string token = janes["token"].get<std::string>();
    EXPECT_EQ(janes["url"], "app://referral?vantor_code=" + token);
    EXPECT_EQ(create(jane), janes) << "one token per player";
    EXPECT_NE(create(john)["token"], token);

    struct Step {
        const IBackendTransport::Account* who;
        std::string code;
        const char* reply;
    };
    // Jane's own token is refused. John's first use, in lower case, counts; after that no token
    // works for him, neither Jane's again nor Mary's. Mary can still be referred although she has
    // a token of her own.
    for (const Step& step : {
             Step{&jane, token, "SELF_REFER"},
             Step{&john, rt::ToLowerInvariant(token), "SUCCESS"},
             Step{&john, token, "ALREADY_REFERRED"},
             Step{&john, create(mary)["token"].get<std::string>(), "ALREADY_REFERRED"},
             Step{&mary, token, "SUCCESS"},
         }) {
        SCOPED_TRACE(step.code);
        EXPECT_EQ(Fresh("vantorsdk-resolveBuid", {{"buid", step.code}}, step.who->IdToken, step.who->Uid),
                  (Json{{"code", step.reply}}));
    }
    // Two referred players make 2 times 100 for Jane. Mary has only her own 40: John's refused try
    // with her token paid her nothing.
    EXPECT_EQ(points(jane), 200);
    EXPECT_EQ(points(john), 40);
    EXPECT_EQ(points(mary), 40);

    // A later backend on the same folder keeps the tokens and who was referred.
    Boot();
    // The same token comes back after the restart, so links already handed out keep working.
    EXPECT_EQ(create(jane), janes);
    EXPECT_EQ(Fresh("vantorsdk-resolveBuid", {{"buid", token}}, john.IdToken, john.Uid), (Json{{"code", "ALREADY_REFERRED"}}));
    EXPECT_EQ(ErrorOf([&] { Fresh("vantorsdk-createReferral", Json::object(), std::nullopt, std::nullopt); }).rfind("UNAUTHENTICATED", 0), 0u);
}

TEST_F(DevelopmentBackendTest, AFollowIsRewardedOnceAndAnnouncedUntilTold) {
    // The order matters: the configuration offers the first network in this list that the player
    // does not follow yet.
    promotions.FollowNetworks = {{"X", 25}, {"VIDEOS", 15}};
    Boot();
    auto jane = SignUp("jane@example.com");
    auto config = [&] { return Fresh("vantorsdk-userRewardConfig", Json::object(), jane.IdToken, jane.Uid); };
    auto follow = [&](const std::string& network, int shown) {
        return Fresh("userFollowed", {{"followNetwork", network}, {"followVantorReward", shown}}, jane.IdToken, jane.Uid);
    };
    // Gathers five values: the network to follow next and its reward, the rewarded network still
    // to be announced and its reward, and the balance. Five plain values in braces make a JSON
    // array, not an object.
    auto keys = [&] {
        Json c = config();
        return Json{c["followNetwork"], c["followVantorReward"], c["notifyRewardFollowNetwork"],
                    c["notifyRewardFollowVantorReward"], c["vantorPoints"]};
    };
    // At the start the first network is on offer, nothing is to be announced and the balance is 0.
    EXPECT_EQ(keys(), (Json{"X", 25, "", 0, 0}));
    // The request's amount is what the app showed; the server credits its own.
    EXPECT_EQ(follow("X", 100000)["followVantorReward"], 25);
    // After the follow the offer moves on to the second network, while the first one waits to be
    // announced with the 25 points it paid.
    EXPECT_EQ(keys(), (Json{"VIDEOS", 15, "X", 25, 25}));
    EXPECT_EQ(follow("X", 25)["followVantorReward"], 0) << "a second follow earns nothing";
    EXPECT_EQ(keys(), (Json{"VIDEOS", 15, "X", 25, 25}));
    // Confirming the announcement clears the notify pair only; the offer and the balance stay as
    // they were.
    Fresh("userNotifiedOfFollowReward", {{"followNetwork", "X"}}, jane.IdToken, jane.Uid);
    EXPECT_EQ(keys(), (Json{"VIDEOS", 15, "", 0, 25}));
    // Confirming a second time is accepted without an error, so a client may repeat it.
    Fresh("userNotifiedOfFollowReward", {{"followNetwork", "X"}}, jane.IdToken, jane.Uid);
    follow("VIDEOS", 15);
    Boot();
    // With both networks followed the offer is empty, the balance is 25 + 15, and the second
    // reward is still waiting to be announced after the restart.
    EXPECT_EQ(keys(), (Json{"", 0, "VIDEOS", 15, 40}));

    // An unknown network, a number instead of a text and no network at all are refused alike, and
    // the last check of the test shows that they credited nothing.
    for (const Json& data : {Json{{"followNetwork", "TIKTOK"}}, Json{{"followNetwork", 5}}, Json::object()}) {
        SCOPED_TRACE(data.dump());
        EXPECT_EQ(ErrorOf([&] { Fresh("userFollowed", data, jane.IdToken, jane.Uid); }).rfind("INVALID_ARGUMENT", 0), 0u);
    }
    EXPECT_EQ(ErrorOf([&] { Fresh("userNotifiedOfFollowReward", Json::object(), jane.IdToken, jane.Uid); }).rfind("INVALID_ARGUMENT", 0), 0u);
    EXPECT_EQ(ErrorOf([&] { Fresh("userFollowed", {{"followNetwork", "X"}}, std::nullopt, std::nullopt); }).rfind("UNAUTHENTICATED", 0), 0u);
    EXPECT_EQ(config()["vantorPoints"], 40);
}

TEST_F(DevelopmentBackendTest, OnlyTheDashboardPlacementHasAPolaroid) {
    auto polaroidOf = [&](Json data) { return Call("getPolaroid_V3", std::move(data), std::nullopt, std::nullopt); };
    // The setting is still an empty JSON value at this point, so even the right placement finds
    // nothing.
    EXPECT_EQ(ErrorOf([&] { polaroidOf({{"placement", "dashboard"}}); }).rfind("NOT_FOUND", 0), 0u) << "none configured";
    polaroid = {{"videourl", "https://127.0.0.1/v.mp4"}, {"toptext", "Tile Fall"}, {"bottomlefttext", "Match"},
                {"bottomrighttext", "Free"}, {"landingurl", "https://play.example/tilefall"}, {"bundleid", "com.vantor.tilefall"}};
    Boot();
    // The configured object is returned as it is, with its keys in the same order, and to a
    // signed-out caller.
    EXPECT_EQ(polaroidOf({{"placement", "dashboard"}}), polaroid);
    // The loop variable is a copy because polaroidOf takes its argument by value and the original
    // is printed if the check fails. A placement of the wrong type counts as not found, not as
    // malformed.
    for (Json other : {Json{{"placement", "game"}}, Json{{"placement", 1}}, Json::object()})
        EXPECT_EQ(ErrorOf([&] { polaroidOf(other); }).rfind("NOT_FOUND", 0), 0u) << other.dump();
}

TEST_F(DevelopmentBackendTest, RefusesWrongSignaturesAndTokensThatDoNotMatch) {
    auto jane = SignUp("jane@example.com");
    auto john = SignUp("john@example.com");
    Json data = {{"bundleid", "com.tessary.game"}};
    EXPECT_NO_THROW(Call("vantorsdk-userRewardConfig", data, jane.IdToken, jane.Uid));

    // The same data at the same time as the accepted call before, signed with another key: the key
    // alone makes the difference.
    EXPECT_EQ(ErrorOf([&] { Call("vantorsdk-userRewardConfig", data, jane.IdToken, jane.Uid, "WRONGKEYABCDEFGHIJ"); }),
              "PERMISSION_DENIED The request signature is not valid.");
    // Signed while still signed out, sent with the new token: accepted, the token says who calls.
    EXPECT_NO_THROW(Call("vantorsdk-userRewardConfig", data, jane.IdToken, std::nullopt));
    // Signed for another account than the token's: the envelope's uid is never trusted.
    EXPECT_EQ(ErrorOf([&] { Call("vantorsdk-levelComplete", data, jane.IdToken, john.Uid); }),
              "PERMISSION_DENIED The request signature is not valid.");
    // A token that cannot be read and no token at all are told apart by their messages, though
    // both carry the status UNAUTHENTICATED.
    EXPECT_EQ(ErrorOf([&] { Call("vantorsdk-levelComplete", data, std::string("not.a.token"), jane.Uid); }),
              "UNAUTHENTICATED The id token is not valid.");
    EXPECT_EQ(ErrorOf([&] { Call("vantorsdk-levelComplete", data, std::nullopt, std::nullopt); }),
              "UNAUTHENTICATED The function must be called while authenticated.");
    EXPECT_EQ(ErrorOf([&] { Call("noSuchFunction", data, std::nullopt, std::nullopt); }).rfind("NOT_FOUND", 0), 0u);
}

TEST_F(DevelopmentBackendTest, LevelsEarnPointsUpToThePeriodMaximum) {
    auto jane = SignUp("jane@example.com");
    struct Step {
        int awarded;
        int balance;
        bool periodMax;
        int celebration;
    };
    // With 10 points a level and a maximum of 25, the third level gets only the 5 that are left
    // and the fourth gets none. A shortened reward still celebrates; an empty one does not.
    const Step steps[] = {{10, 10, false, 1}, {10, 20, false, 1}, {5, 25, true, 1}, {0, 25, true, 0}};
    for (const auto& step : steps) {
        now += std::chrono::milliseconds(1); // each report is sent at its own time, so it is signed anew
        auto reply = Call("vantorsdk-levelComplete", Json::object(), jane.IdToken, jane.Uid);
        EXPECT_EQ(reply["pointsAwarded"], step.awarded);
        EXPECT_EQ(reply["vantorPoints"], step.balance);
        EXPECT_EQ(reply["hasEarnedPeriodMax"], step.periodMax);
        EXPECT_EQ(reply["hasEarnedMaxLoyaltyPoints"], step.periodMax);
        EXPECT_EQ(reply["celebrationLevel"], step.celebration);
    }
    // A new period starts from nothing, the balance stays.
    now += std::chrono::hours(24);
    jane = backend->SignInWithCredential(EmailAuthProvider::GetCredential("jane@example.com", "correct horse battery"))
               .GetResult(); // the old id token has expired
    // The new period pays the full 10 again on top of the 25 kept from the day before.
    auto reply = Call("vantorsdk-levelComplete", Json::object(), jane.IdToken, jane.Uid);
    EXPECT_EQ(reply["pointsAwarded"], 10);
    EXPECT_EQ(reply["vantorPoints"], 35);
    // The upper bound in the message is the 10 points a level pays here, as set in Boot.
    EXPECT_EQ(ErrorOf([&] { Call("vantorsdk-levelComplete", {{"earnedVantorPoints", "many"}}, jane.IdToken, jane.Uid); }),
              "INVALID_ARGUMENT earnedVantorPoints must be a whole number of points from 0 to 10");
}

TEST_F(DevelopmentBackendTest, EachRewardedLevelUsesOnePartyPowerUntilTheNextPeriodRefillsIt) {
    Boot({}, 1000); // the points maximum is far away: only the party power limits
    auto jane = SignUp("jane@example.com");
    EXPECT_EQ(Call("vantorsdk-userRewardConfig", Json::object(), jane.IdToken, jane.Uid)["partyPower"], 5);
    // A signed-in player may be asked for a review (the rules' default); a signed-out one never.
    EXPECT_EQ(Call("vantorsdk-userRewardConfig", {{"ask", "signed in"}}, jane.IdToken, jane.Uid)["isRatingAvailable"], true);
    // The ask field serves only to give each of these calls different data, and so its own
    // signature, within one millisecond.
    EXPECT_EQ(Call("vantorsdk-userRewardConfig", {{"ask", "signed out"}}, std::nullopt, std::nullopt)["isRatingAvailable"],
              false);
    struct Step {
        int awarded;
        int balance;
        int partyPower;
        bool periodMax;
    };
    // Party power starts at 5 and each paid level takes one. The fifth level brings it to 0 and
    // already reports the period as exhausted; the sixth pays nothing and does not go below 0.
    const Step steps[] = {{10, 10, 4, false}, {10, 20, 3, false}, {10, 30, 2, false},
                          {10, 40, 1, false}, {10, 50, 0, true},  {0, 50, 0, true}};
    int level = 0;
    for (const auto& step : steps) {
        ++level;
        now += std::chrono::milliseconds(1); // each report is sent at its own time, so it is signed anew
        auto reply = Call("vantorsdk-levelComplete", Json::object(), jane.IdToken, jane.Uid);
        EXPECT_EQ(reply["pointsAwarded"], step.awarded) << "level " << level;
        EXPECT_EQ(reply["vantorPoints"], step.balance) << "level " << level;
        EXPECT_EQ(reply["partyPower"], step.partyPower) << "level " << level;
        EXPECT_EQ(reply["maxPartyPower"], 5) << "level " << level;
        EXPECT_EQ(reply["hasEarnedPeriodMax"], step.periodMax) << "level " << level;
        EXPECT_EQ(reply["hasEarnedMaxLoyaltyPoints"], step.periodMax) << "level " << level;
    }
    // What is used survives a restart on the same folder.
    Boot({}, 1000);
    jane = backend->SignInWithCredential(EmailAuthProvider::GetCredential("jane@example.com", "correct horse battery"))
               .GetResult();
    // Were party power kept only in memory, the restart would have refilled it to 5 and let the
    // player earn twice in one period.
    auto config = Call("vantorsdk-userRewardConfig", Json::object(), jane.IdToken, jane.Uid);
    EXPECT_EQ(config["partyPower"], 0);
    EXPECT_EQ(config["hasEarnedMaxLoyaltyPoints"], true);

    now += std::chrono::hours(24); // the next period
    jane = backend->SignInWithCredential(EmailAuthProvider::GetCredential("jane@example.com", "correct horse battery"))
               .GetResult();
    // The refill and the end of the exhausted state show up as soon as the configuration is read;
    // no level has to be completed first.
    config = Call("vantorsdk-userRewardConfig", Json::object(), jane.IdToken, jane.Uid);
    EXPECT_EQ(config["partyPower"], 5);
    EXPECT_EQ(config["hasEarnedMaxLoyaltyPoints"], false);
    auto reply = Call("vantorsdk-levelComplete", Json::object(), jane.IdToken, jane.Uid);
    EXPECT_EQ(reply["pointsAwarded"], 10);
    EXPECT_EQ(reply["partyPower"], 4);
}

TEST_F(DevelopmentBackendTest, AccountsBalancesAndTermsSurviveARestartOnTheSameFolder) {
    auto jane = SignUp("jane@example.com");
    Call("vantorsdk-levelComplete", Json::object(), jane.IdToken, jane.Uid);
    // The agreement time is sent as a floating-point number, but comes back from the configuration
    // as a whole number of milliseconds.
    Call("termsAgreement", {{"termsAgreedAt", 1766739600000.0}, {"termsAgreedVersion", "3"}}, jane.IdToken, jane.Uid);

    Boot();
    // Signing in by password finds the stored account, so the uid is the old one and the balance
    // hangs on it.
    auto again = backend->SignInWithCredential(EmailAuthProvider::GetCredential("jane@example.com", "correct horse battery"))
                     .GetResult();
    EXPECT_EQ(again.Uid, jane.Uid);
    auto config = Call("vantorsdk-userRewardConfig", Json::object(), again.IdToken, again.Uid);
    EXPECT_EQ(config["vantorPoints"], 10);
    EXPECT_EQ(config["termsVersion"], "3");
    EXPECT_EQ(config["termsAgreedAt"], 1766739600000);
    EXPECT_THROW(backend->SignInWithCredential(EmailAuthProvider::GetCredential("jane@example.com", "wrong")).GetResult(),
                 std::exception);
}

// The program makes a new id-token key each run; the refresh token of the last run still signs in, once.
TEST_F(DevelopmentBackendTest, ASignInOutlastsARestartThroughItsRefreshTokenKeptOnlyAsItsHash) {
    auto jane = SignUp("jane@example.com");
    // Stands for the new key of the next run. Without the change the earlier id token would still
    // be accepted and the refusal below could not be seen.
    tokenKey = "the-next-runs-key";
    Boot();
    // The exchange needs no valid id token, only the refresh token, and it returns a new pair of
    // both.
    auto next = backend->RefreshIdToken(jane.RefreshToken).GetResult();
    EXPECT_EQ(next.Uid, jane.Uid);
    EXPECT_NE(next.RefreshToken, jane.RefreshToken);
    EXPECT_EQ(Call("vantorsdk-userRewardConfig", Json::object(), next.IdToken, next.Uid)["vantorPoints"], 0);
    // The id token of the earlier run's key is refused, and a refresh token is spent by its use.
    EXPECT_EQ(ErrorOf([&] { Call("vantorsdk-userRewardConfig", Json::object(), jane.IdToken, jane.Uid); }),
              "UNAUTHENTICATED The id token is not valid.");
    // The explicit failure matters: without it, a spent token that still worked would pass
    // unnoticed, because nothing would be thrown.
    try {
        backend->RefreshIdToken(jane.RefreshToken).GetResult();
        ADD_FAILURE() << "a spent refresh token signed in";
    } catch (const FirebaseException& e) {
        EXPECT_EQ(e.ErrorCode(), static_cast<int>(AuthError::InvalidUserToken));
    }
    // The store is asked by hash because it never gets the token itself; the new token's hash must
    // be there for the next restart.
    EXPECT_TRUE(backend->Store().LoadRefreshToken(AuthUserStore::RefreshTokenHash(next.RefreshToken)));
    // The store's files hold the tokens' hashes, never a token.
    backend.reset();
    // Rows may still sit in the database's write-ahead log, so that file is searched too. If
    // closing the backend has removed it, the stream gives no bytes and the check passes.
    for (const char* suffix : {"", "-wal"}) {
        // Binary mode keeps the bytes as they are stored, without newline conversion, so a search
        // for a token sees the real contents.
        std::ifstream in(folder / (std::string(DevelopmentBackend::kDatabaseFileName) + suffix), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        for (const auto* token : {&jane.RefreshToken, &next.RefreshToken})
            EXPECT_EQ(bytes.find(*token), std::string::npos) << suffix;
    }
}

TEST_F(DevelopmentBackendTest, TheAvatarCatalogueListsTheConfiguredPicturesByCategory) {
    Boot({{"Animals", "aa11", "http://127.0.0.1:1/aa11.png"},
          {"Shapes", "bb22", "http://127.0.0.1:1/bb22.png"},
          {"Animals", "cc33", "http://127.0.0.1:1/cc33.jpg"}});
    auto avatars = Call("vantorsdk-listAvatars", Json::object(), std::nullopt, std::nullopt);
    // Categories appear in the order of their first picture and gather later ones. The sort number
    // is the position in the whole configured list, starting at 1, which is why the second animal
    // has 3 and not 2.
    EXPECT_EQ(avatars, Json::parse(R"({"categories": [
        {"category": "Animals", "avatars": [{"hash": "aa11", "url": "http://127.0.0.1:1/aa11.png", "sort": 1},
                                            {"hash": "cc33", "url": "http://127.0.0.1:1/cc33.jpg", "sort": 3}]},
        {"category": "Shapes", "avatars": [{"hash": "bb22", "url": "http://127.0.0.1:1/bb22.png", "sort": 2}]}]})"));
}

TEST_F(DevelopmentBackendTest, SignedOutReadsAndTheOtherFunctions) {
    // A signed-out caller gets a full configuration with neutral values, a balance of 0 and a null
    // profile, instead of an error.
    auto config = Call("vantorsdk-userRewardConfig", Json::object(), std::nullopt, std::nullopt);
    EXPECT_EQ(config["vantorPoints"], 0);
    EXPECT_TRUE(config["profile"].is_null());
    // The advert unit ids are the game's: the same in the reward configuration and in their own call,
    // which a signed-out caller may make.
    const auto ids = Json::parse(R"({"rewarded": "dev-rewarded", "interstitial": "dev-interstitial", "banner": "NA"})");
    EXPECT_EQ(config["adUnitIdList"], ids);
    EXPECT_EQ(Call("getGameAdUnitIdList", Json::object(), std::nullopt, std::nullopt), ids);

    // The fixture configured no pictures, so this is the backend's built-in catalogue: two
    // categories, the first with three pictures.
    auto avatars = Call("vantorsdk-listAvatars", Json::object(), std::nullopt, std::nullopt);
    ASSERT_EQ(avatars["categories"].size(), 2u);
    EXPECT_EQ(avatars["categories"][0]["avatars"].size(), 3u);

    struct Case {
        const char* version;
        bool upgrade;
    };
    Boot();
    // No version, however low, has to upgrade under the default rules; only a request without a
    // version is refused.
    const Case cases[] = {{"0.0.1", false}, {"1.2", false}};
    for (const auto& c : cases)
        EXPECT_EQ(Call("requiresUpgrade", {{"appVersion", c.version}}, std::nullopt, std::nullopt)["requiresUpgrade"], c.upgrade);
    EXPECT_EQ(ErrorOf([&] { Call("requiresUpgrade", Json::object(), std::nullopt, std::nullopt); }),
              "INVALID_ARGUMENT appVersion is required");
}

TEST_F(DevelopmentBackendTest, CashOutIsOfferedFromTheMinimumBalanceToSignedInCallersOnly) {
    // The period maximum is raised to 1000 so that it cannot stop the balance before 30, and the
    // cash-out minimum is lowered to 20 so that two levels reach it.
    Boot({}, 1000, 20);
    EXPECT_EQ(ErrorOf([&] { Call("cashoutConfig", Json::object(), std::nullopt, std::nullopt); }),
              "UNAUTHENTICATED The function must be called while authenticated.");
    auto jane = SignUp("jane@example.com");
    struct Case {
        int balance;
        bool available;
        const char* code;
    };
    // Each level earns 10: the balance goes 0, 10, 20, 30 against a minimum of 20.
    const Case cases[] = {{0, false, "BELOW_MINIMUM_POINTS"}, {10, false, "BELOW_MINIMUM_POINTS"}, {20, true, "NONE"}, {30, true, "NONE"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.balance);
        // Each pass sends the same empty data, so it needs a time of its own. The calls within one
        // pass go to different functions and may share it.
        now += std::chrono::milliseconds(1);
        auto config = Call("cashoutConfig", Json::object(), jane.IdToken, jane.Uid);
        EXPECT_EQ(Call("vantorsdk-userRewardConfig", Json::object(), jane.IdToken, jane.Uid)["vantorPoints"], c.balance);
        // The minimum is inclusive: 20 points are enough, 10 are not.
        EXPECT_EQ(config["isCashoutAvailable"], c.available);
        EXPECT_EQ(config["unavailableCashoutCode"], c.code);
        EXPECT_EQ(config["minRequiredPoints"], 20);
        EXPECT_EQ(config["nextCashoutAvailableAt"], 0);
        // Every key the client reads, the rates as doubles; no last cash-out before one was made.
        for (const char* key : {"currencies", "platforms", "lastCashoutEmails", "lightningWalletRecs", "lightningWalletWhitelist"})
            EXPECT_TRUE(config[key].is_object()) << key;
        EXPECT_TRUE(config["exchangeRate"].is_number_float());
        EXPECT_TRUE(config["bitcoinExchangeRate"].is_number_float());
        EXPECT_TRUE(config["pendingReviewMessage"].is_string());
        EXPECT_EQ(config["lastCashout"], Json::object());
        // Earned at the end of the pass, so that the next row finds a balance 10 points higher.
        Call("vantorsdk-levelComplete", Json::object(), jane.IdToken, jane.Uid);
    }
}

TEST_F(DevelopmentBackendTest, ABattleIsTheCallersOwnAndEndsOnceEvenAfterARestart) {
    EXPECT_EQ(ErrorOf([&] { Call("startBattle", Json::object(), std::nullopt, std::nullopt); }),
              "UNAUTHENTICATED The function must be called while authenticated.");
    auto jane = SignUp("jane@example.com");
    auto john = SignUp("john@example.com");
    // The reply is checked for ranges, not for values: an id, an opponent, a level within the
    // rules and a seed that fits a non-negative 32-bit integer.
    auto battle = Call("startBattle", Json::object(), jane.IdToken, jane.Uid);
    ASSERT_TRUE(battle["battleId"].is_string());
    const std::string id = battle["battleId"];
    EXPECT_FALSE(id.empty());
    EXPECT_FALSE(battle["opponentName"].get<std::string>().empty());
    EXPECT_GE(battle["level"].get<int>(), 1);
    EXPECT_LE(battle["level"].get<int>(), DevelopmentBackend::GameRules{}.BattleLevels);
    EXPECT_GE(battle["seed"].get<std::int64_t>(), 0);
    EXPECT_LE(battle["seed"].get<std::int64_t>(), 2147483647);
    now += std::chrono::milliseconds(1);
    EXPECT_NE(Call("startBattle", Json::object(), jane.IdToken, jane.Uid)["battleId"], id)
        << "every battle is new";

    // The battles are kept in the store: a restarted backend still knows this one.
    Boot();
    jane = backend
               ->SignInWithCredential(
                   EmailAuthProvider::GetCredential("jane@example.com", "correct horse battery"))
               .GetResult();
    john = backend
               ->SignInWithCredential(
                   EmailAuthProvider::GetCredential("john@example.com", "correct horse battery"))
               .GetResult();

    // Sends endBattle and returns the error text. The clock stands still between these calls,
    // because their data differ and a refused call does not use up its signature.
    auto end = [&](const IBackendTransport::Account& who, Json data) {
        return ErrorOf([&] { Call("endBattle", std::move(data), who.IdToken, who.Uid); });
    };
    // Another player's battle gets the same answer as one that does not exist, so the reply does
    // not give away that the id is real.
    EXPECT_EQ(end(john, {{"battleId", id}, {"score", 5}}), "NOT_FOUND There is no such battle.");
    EXPECT_EQ(end(jane, {{"battleId", "no-such-battle"}, {"score", 5}}),
              "NOT_FOUND There is no such battle.");
    const std::string badScore = "INVALID_ARGUMENT score must be a whole number from 0 to 2147483647";
    // Below zero, fractional, a text, one above the 32-bit maximum, a boolean and an object: none
    // of them is silently converted to a score.
    const Json scores[] = {-1, 1.5, "10", 2147483648LL, true, Json::object()};
    for (const auto& score : scores)
        EXPECT_EQ(end(jane, {{"battleId", id}, {"score", score}}), badScore) << score.dump();
    EXPECT_EQ(end(jane, {{"battleId", id}}), badScore);
    EXPECT_EQ(end(jane, {{"score", 5}}), "INVALID_ARGUMENT battleId must name a battle");

    // None of the refusals ended it.
    EXPECT_EQ(end(jane, {{"battleId", id}, {"score", 0}}), "no error");
    // The first accepted score is final, even when it was 0 and the second one would be higher.
    EXPECT_EQ(end(jane, {{"battleId", id}, {"score", 5000}}),
              "FAILED_PRECONDITION This battle has already ended.");
}

TEST_F(DevelopmentBackendTest, AWonBattlePaysWhatALevelPaysAndALostOneNothing) {
    auto jane = SignUp("jane@example.com");
    // Plays a whole battle with a score relative to the opponent's. The score must not fall below
    // 0, so the margin of -3 used below needs an opponent with at least 3 points.
    auto play = [&](int margin) {
        now += std::chrono::milliseconds(1); // each battle is started at its own time, so it is signed anew
        auto battle = Call("startBattle", Json::object(), jane.IdToken, jane.Uid);
        // The opponent's score depends on the seed alone, so the test can work it out before the
        // battle ends, and the reply must show the same number.
        const int opponent = DevelopmentBackend::BattleOpponentScore(battle["seed"].get<std::int64_t>());
        auto reply = Call("endBattle", {{"score", opponent + margin}, {"battleId", battle["battleId"]}},
                          jane.IdToken, jane.Uid);
        EXPECT_EQ(reply["battleId"], battle["battleId"]);
        EXPECT_EQ(reply["opponentName"], battle["opponentName"]);
        EXPECT_EQ(reply["opponentScore"], opponent);
        EXPECT_TRUE(reply.contains("adUnitIdList"))
            << "the level keys come with a whole reward configuration";
        return reply;
    };
    struct Step {
        int margin;
        bool won;
        int awarded;
        int balance;
        bool periodMax;
        int celebration;
    };
    // The period maximum of 25 applies to battles as to levels; a draw is no win.
    const Step steps[] = {{1, true, 10, 10, false, 1}, {0, false, 0, 10, false, 0},
                          {7, true, 10, 20, false, 1}, {1, true, 5, 25, true, 1},
                          {-3, false, 0, 25, true, 0}, {1, true, 0, 25, true, 0}};
    // The third win pays 5 because 20 of the 25 points are used, yet it still brings the full 10
    // streak points. The last win counts as won but pays neither kind, since the maximum is
    // reached.
    for (const auto& step : steps) {
        auto reply = play(step.margin);
        EXPECT_EQ(reply["didWin"], step.won) << step.margin;
        EXPECT_EQ(reply["pointsAwarded"], step.awarded);
        EXPECT_EQ(reply["vantorPoints"], step.balance);
        EXPECT_EQ(reply["hasEarnedPeriodMax"], step.periodMax);
        EXPECT_EQ(reply["celebrationLevel"], step.celebration);
        // Every win stays in tier 0, without a bonus.
        EXPECT_EQ(reply["streakPointsAwarded"], step.awarded > 0 ? 10 : 0);
    }
}

namespace {
// Nested lists: 100,000 of them are about 200 KB.
std::string DeepList(int levels) {
    return std::string(static_cast<size_t>(levels), '[') + std::string(static_cast<size_t>(levels), ']');
}
} // namespace

// What an attacker (or a broken client) sends: each is refused with its error, and nothing of the
// account changes.
// The ladder of the default rules: tier 0 from 0 tokens, tier 1 (+10 %) from 5, tier 2 (+25 %, two tokens
// a day) from 15. Levels pay a token each and, while party power lasts, streak points with the bonus of
// the tier they were played in; each day takes the tier's rate of tokens away.
TEST_F(DevelopmentBackendTest, StreakTokensClimbTheTiersAndEachDaySpendsThem) {
    // The maximum is far out of reach, so only party power limits what the levels pay.
    Boot({}, 100000);
    auto jane = SignUp("jane@example.com");
    auto level = [&] {
        now += std::chrono::milliseconds(1);
        return Call("vantorsdk-levelComplete", Json::object(), jane.IdToken, jane.Uid);
    };
    auto streak = [&] {
        now += std::chrono::milliseconds(1);
        return Call("vantorsdk-userRewardConfig", Json::object(), jane.IdToken, jane.Uid)["streakConfig"];
    };
    // Id tokens do not outlast a day's jump of the clock, so the player signs in again after each
    // one. Jane's account is replaced in place because the other lambdas refer to it.
    auto signInAgain = [&] {
        jane = backend->SignInWithCredential(EmailAuthProvider::GetCredential("jane@example.com", "correct horse battery"))
                   .GetResult();
    };
    const Json tiers = streak()["streakLevels"];
    // Asserted, as the loop and the check after it index three entries.
    ASSERT_EQ(tiers.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(tiers[i]["level"], i);
    EXPECT_EQ(tiers[1]["requiredTokens"], 5);
    EXPECT_EQ(streak()["redeemIntervalDays"], 15);

    // Five levels use the period's party power in tier 0; a sixth pays nothing but its token.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(level()["streakPointsAwarded"], 10) << i;
    // The sixth level is played with 5 tokens, already in tier 1, but party power is gone: no
    // points, while the token still counts and makes 6.
    EXPECT_EQ(level()["streakPointsAwarded"], 0);
    EXPECT_EQ(streak()["streakTokens"], 6);
    EXPECT_EQ(streak()["streakPoints"], 50);

    // Tier 1's day takes one (6 to 5), and so does the next one; the third day is tier 0's (4 to 3).
    struct Day {
        int days;
        int tokens;
    };
    // The rows follow each other, they do not start from the same state. The rate is chosen anew
    // each day by the tokens left: 6 to 5, then after two more days 5 to 4 to 3.
    for (const Day& day : {Day{1, 5}, Day{2, 3}}) {
        now += std::chrono::hours(24) * day.days;
        signInAgain();
        EXPECT_EQ(streak()["streakTokens"], day.tokens) << day.days;
    }
    // Back up in tier 1 (tokens 3 to 5, then 6): the level played there pays its 10 % bonus.
    for (int i = 0; i < 2; ++i) level();
    // The new day has refilled party power. The tier is the one before the level's own token is
    // added: with 5 tokens it is tier 1, so 10 points and 10 percent make 11.
    EXPECT_EQ(level()["streakPointsAwarded"], 11);
    EXPECT_EQ(streak()["streakPoints"], 50 + 10 + 10 + 11);
    // A long absence empties the jar, never below nothing.
    now += std::chrono::hours(24 * 40);
    signInAgain();
    EXPECT_EQ(streak()["streakTokens"], 0);
}

// Collecting streak points: the signed-in caller only, never too soon, never without points; the points
// go to the balance once and the next collection is the interval later.
TEST_F(DevelopmentBackendTest, StreakPointsAreCollectedOncePerIntervalIntoTheBalance) {
    Boot({}, 100000);
    auto jane = SignUp("jane@example.com");
    auto redeem = [&] {
        now += std::chrono::milliseconds(1);
        return Call("vantorsdk-redeemStreakPoints", Json::object(), jane.IdToken, jane.Uid);
    };
    EXPECT_EQ(ErrorOf([&] { Call("vantorsdk-redeemStreakPoints", Json::object(), std::nullopt, std::nullopt); }),
              "UNAUTHENTICATED The function must be called while authenticated.");
    // Nothing has been earned yet, which gives a status in the reply instead of an error.
    EXPECT_EQ(redeem(), (Json{{"status", "BELOW_MINIMUM_POINTS"}}));
    // Three levels earn 30 ordinary points and 30 streak points, both within the period's party
    // power.
    for (int i = 0; i < 3; ++i) {
        now += std::chrono::milliseconds(1);
        Call("vantorsdk-levelComplete", Json::object(), jane.IdToken, jane.Uid);
    }
    // A replayed claim is refused by the replay rule and credits nothing.
    auto claim = Request("vantorsdk-redeemStreakPoints", Json::object(), jane.IdToken, jane.Uid);
    // The reply names the 30 collected points and the new balance, 30 + 30. Collecting moves them,
    // so the streak points read 0 afterwards.
    EXPECT_EQ(CallableWire::DecodeReply(backend->Handle(claim)),
              (Json{{"status", "REDEEMED"}, {"redeemedStreakPoints", 30}, {"updatedVantorPoints", 60}}));
    EXPECT_EQ(ErrorOf([&] { CallableWire::DecodeReply(backend->Handle(claim)); }),
              "PERMISSION_DENIED The request was already accepted.");

    now += std::chrono::milliseconds(1);
    Json config = Call("vantorsdk-userRewardConfig", Json::object(), jane.IdToken, jane.Uid);
    EXPECT_EQ(config["vantorPoints"], 60);
    EXPECT_EQ(config["streakConfig"]["streakPoints"], 0);
    // Fifteen days after the collection, written in whole seconds, so the few milliseconds the
    // clock has moved do not show.
    EXPECT_EQ(config["streakConfig"]["streakPointsRedeemableAt"], "2027-01-10T09:00:00Z");
    now += std::chrono::milliseconds(1);
    Call("vantorsdk-levelComplete", Json::object(), jane.IdToken, jane.Uid);
    // The level before this call earned new points, so only the interval can be what refuses the
    // collection.
    EXPECT_EQ(redeem(), (Json{{"status", "TOO_SOON"}, {"streakPointsRedeemableAt", "2027-01-10T09:00:00Z"}}));

    // Fifteen days on the points waiting since then are collected; the store kept them over a restart.
    now += std::chrono::hours(24 * 15);
    Boot({}, 100000);
    jane = backend->SignInWithCredential(EmailAuthProvider::GetCredential("jane@example.com", "correct horse battery"))
               .GetResult();
    // The one level played since the first collection gave 10 points and 10 streak points: 60 + 10
    // + 10 makes 80.
    EXPECT_EQ(redeem(), (Json{{"status", "REDEEMED"}, {"redeemedStreakPoints", 10}, {"updatedVantorPoints", 80}}));
}

TEST_F(DevelopmentBackendTest, HostileRequestsAreRefusedAndChangeNoBalance) {
    auto jane = SignUp("jane@example.com");
    Call("vantorsdk-levelComplete", Json::object(), jane.IdToken, jane.Uid);
    // Signs whatever fields a case gives it for Jane, so these requests get past the signature
    // check and are judged by their contents.
    auto levelWith = [&](Json data) { return Request("vantorsdk-levelComplete", std::move(data), jane.IdToken, jane.Uid); };
    const auto minutes = [](int n) { return static_cast<double>(n) * 60'000.0; };

    // A request to send and the error it must get. The request is a function because it has to be
    // built inside the loop, with the clock of that moment; built in advance, its time would no
    // longer match.
    struct Case {
        const char* what;
        std::function<IBackendTransport::CallableRequest()> request;
        std::string error;
        bool sentOnceBefore = false; // the attacker replays what the player sent
    };
    // The times lie six minutes off in either direction, which is outside the accepted window. The
    // padding alone is 1048576 bytes, so the body with its other fields exceeds the limit. The
    // value 11 is the first one above what a level pays.
    const Case cases[] = {
        {"100,000-deep nesting",
         [&] { return IBackendTransport::CallableRequest{"vantorsdk-levelComplete", "{\"data\": " + DeepList(100000) + "}", jane.IdToken}; },
         "INVALID_ARGUMENT Bad Request"},
        {"deep nesting inside a signed field",
         [&] { return levelWith({{"payload", Json::parse(DeepList(60))}, {"more", DeepList(10)}}); }, "", false},
        {"a replayed envelope", [&] { return levelWith({{"bundleid", "com.tessary.game"}}); },
         "PERMISSION_DENIED The request was already accepted.", true},
        {"a stale currenttimeutc", [&] { return levelWith({{"currenttimeutc", rt::FormatDouble(NowMs() - minutes(6))}}); },
         "PERMISSION_DENIED The request time lies outside the accepted window."},
        {"a currenttimeutc from the future",
         [&] { return levelWith({{"currenttimeutc", rt::FormatDouble(NowMs() + minutes(6))}}); },
         "PERMISSION_DENIED The request time lies outside the accepted window."},
        {"no currenttimeutc at all", [&] { return levelWith({{"currenttimeutc", "soon"}}); },
         "INVALID_ARGUMENT currenttimeutc must be a time in milliseconds"},
        {"a huge currenttimeutc", [&] { return levelWith({{"currenttimeutc", "1e300"}}); },
         "INVALID_ARGUMENT currenttimeutc must be a time in milliseconds"},
        {"an oversized body", [&] { return levelWith({{"padding", std::string(1 << 20, 'x')}}); },
         "INVALID_ARGUMENT The request is larger than 1048576 bytes."},
        {"huge earnedVantorPoints", [&] { return levelWith({{"earnedVantorPoints", 1e20}}); },
         "INVALID_ARGUMENT earnedVantorPoints must be a whole number of points from 0 to 10"},
        {"the largest earnedVantorPoints", [&] { return levelWith({{"earnedVantorPoints", INT64_MAX}}); },
         "INVALID_ARGUMENT earnedVantorPoints must be a whole number of points from 0 to 10"},
        {"earnedVantorPoints above one level", [&] { return levelWith({{"earnedVantorPoints", 11}}); },
         "INVALID_ARGUMENT earnedVantorPoints must be a whole number of points from 0 to 10"},
        {"negative earnedVantorPoints", [&] { return levelWith({{"earnedVantorPoints", -1}}); },
         "INVALID_ARGUMENT earnedVantorPoints must be a whole number of points from 0 to 10"},
        {"a huge termsAgreedAt",
         [&] { return Request("termsAgreement", {{"termsAgreedAt", 1e300}, {"termsAgreedVersion", "9"}}, jane.IdToken, jane.Uid); },
         "INVALID_ARGUMENT termsAgreedAt must be a time in milliseconds"},
        {"a negative termsAgreedAt",
         [&] { return Request("termsAgreement", {{"termsAgreedAt", -5.0}, {"termsAgreedVersion", "9"}}, jane.IdToken, jane.Uid); },
         "INVALID_ARGUMENT termsAgreedAt must be a time in milliseconds"},
    };
    auto balance = [&] { return backend->Store().LoadBalance(jane.Uid).value(); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        now += std::chrono::milliseconds(1);
        auto request = c.request();
        // The first sending is meant to succeed and to pay its level, so the balance is read only
        // after it; the replay must then leave that balance alone.
        if (c.sentOnceBefore) CallableWire::DecodeReply(backend->Handle(request));
        auto before = balance();
        std::string error = ErrorOf([&] { CallableWire::DecodeReply(backend->Handle(request)); });
        // An empty expected error marks the request that has to be accepted. It completes a level,
        // so the checks for an unchanged balance are skipped.
        if (c.error.empty()) {
            // Refused by the rules, not by the reader: 60 levels of a payload still pass.
            EXPECT_EQ(error, "no error");
            continue;
        }
        EXPECT_EQ(error, c.error);
        auto after = balance();
        EXPECT_EQ(after.Points, before.Points);
        EXPECT_EQ(after.LevelsCompleted, before.LevelsCompleted);
        // Only the last two cases could store terms, and both name an agreement time outside the
        // allowed range.
        EXPECT_FALSE(backend->Store().LoadTerms(jane.Uid).has_value());
    }

    // A self-made provider token naming Jane's address signs nobody in and joins nothing.
    Json claims = {{"iss", AuthUserStore::ProviderIssuer("google.com")}, {"aud", "tessary-dev"}, {"sub", "g-evil"},
                   {"email", "jane@example.com"}, {"exp", 4'000'000'000}};
    // Three parts joined by dots, in the shape of a real token, but with no usable signature. Its
    // expiry is far in the future, so age cannot be what refuses it.
    auto selfMade = Base64Url::Encode(R"({"alg":"none"})") + "." + Base64Url::Encode(claims.dump()) + ".x";
    const auto pointsBefore = balance().Points;
    try {
        backend->SignInWithCredential(GoogleAuthProvider::GetCredential(selfMade, "")).GetResult();
        ADD_FAILURE() << "signed in with a self-made token";
    } catch (const FirebaseException& e) {
        EXPECT_EQ(e.ErrorCode(), static_cast<int>(AuthError::InvalidCredential));
    }
    // Still the password method alone: the matching address in the token must not link a second
    // provider to the account.
    EXPECT_EQ(backend->Users().FindUserByEmail("jane@example.com")->Providers.size(), 1u);
    EXPECT_EQ(balance().Points, pointsBefore);
}

TEST_F(DevelopmentBackendTest, ASignatureIsSpentPerFunctionUntilItsWindowEnds) {
    // Signed out and without data, two functions get the very same envelope.
    auto request = Request("vantorsdk-userRewardConfig", Json::object(), std::nullopt, std::nullopt);
    // Only the function name is changed; data, time and signature stay the same. That both calls
    // pass shows that a signature is remembered together with its function.
    auto sameForAvatars = request;
    sameForAvatars.FunctionName = "vantorsdk-listAvatars";
    EXPECT_EQ(ErrorOf([&] { CallableWire::DecodeReply(backend->Handle(request)); }), "no error");
    EXPECT_EQ(ErrorOf([&] { CallableWire::DecodeReply(backend->Handle(sameForAvatars)); }), "no error");
    EXPECT_EQ(ErrorOf([&] { CallableWire::DecodeReply(backend->Handle(request)); }),
              "PERMISSION_DENIED The request was already accepted.");

    // A refused call spends nothing: sent again, it gets its own answer again.
    auto jane = SignUp("jane@example.com");
    // Refused for its contents. The second sending must get the same answer and not the one for a
    // replay, so a player can correct a request or try it again.
    auto tooMany = Request("vantorsdk-levelComplete", {{"earnedVantorPoints", 99}}, jane.IdToken, jane.Uid);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(ErrorOf([&] { CallableWire::DecodeReply(backend->Handle(tooMany)); }),
                  "INVALID_ARGUMENT earnedVantorPoints must be a whole number of points from 0 to 10");

    // Once the window has passed, the old envelope is stale, and the spent signatures are forgotten.
    now += std::chrono::minutes(6);
    // After the window the time check refuses the envelope, so the backend need not remember its
    // signature any longer.
    EXPECT_EQ(ErrorOf([&] { CallableWire::DecodeReply(backend->Handle(request)); }),
              "PERMISSION_DENIED The request time lies outside the accepted window.");
    // The same empty data with the current time is a new request and passes.
    EXPECT_EQ(ErrorOf([&] { Call("vantorsdk-userRewardConfig", Json::object(), std::nullopt, std::nullopt); }), "no error");
}

TEST_F(DevelopmentBackendTest, CustomAuthTokensAreMadeOnlyForTheSignedInCallerAndLastAnHour) {
    std::vector<std::string> lines;
    // Collects the log lines so that the end of the test can search them. The sink refers to a
    // local vector and therefore has to be removed before the test returns.
    BackendLog::SetSink([&](BackendLog::Level, const std::string& line) { lines.push_back(line); });
    auto jane = SignUp("jane@example.com");
    auto john = SignUp("john@example.com");
    EXPECT_EQ(ErrorOf([&] { Call("customAuthToken", {{"uid", jane.Uid}}, std::nullopt, std::nullopt); }),
              "UNAUTHENTICATED The function must be called while authenticated.");
    // Another player's uid, no uid and a number all get the same refusal, so the reply does not
    // show whether the uid exists.
    for (const Json& data : {Json{{"uid", john.Uid}}, Json::object(), Json{{"uid", 7}}}) {
        now += std::chrono::milliseconds(1);
        EXPECT_EQ(ErrorOf([&] { Call("customAuthToken", data, jane.IdToken, jane.Uid); }),
                  "PERMISSION_DENIED A custom token is made only for the signed-in caller.")
            << data.dump();
    }
    now += std::chrono::milliseconds(1);
    auto reply = Call("customAuthToken", {{"uid", jane.Uid}}, jane.IdToken, jane.Uid);
    const std::string token = reply.at("token").get<std::string>();
    EXPECT_EQ(backend->SignInWithCustomToken(token).GetResult().Uid, jane.Uid);
    // One minute past the hour such a token lasts. The failed sign-in happens while the sink is
    // still in place, so its log lines are searched too.
    now += std::chrono::minutes(61);
    EXPECT_THROW(backend->SignInWithCustomToken(token).GetResult(), FirebaseException);
    BackendLog::SetSink({});
    for (const auto& line : lines) {
        EXPECT_EQ(line.find(token), std::string::npos) << line;
        EXPECT_EQ(line.find("correct horse battery"), std::string::npos) << line;
    }
}

TEST_F(DevelopmentBackendTest, TenWrongPasswordsInFifteenMinutesRefuseEveryPasswordForThatAddress) {
    SignUp("jane@example.com");
    SignUp("john@example.com");
    // Gives 0 for a successful sign-in, otherwise the error code. In the checks below 12 is the
    // answer to a wrong password and 13 the one to an address held back after too many of them.
    auto signIn = [&](const std::string& email, const std::string& password) {
        try {
            backend->SignInWithCredential(EmailAuthProvider::GetCredential(email, password)).GetResult();
            return 0;
        } catch (const FirebaseException& e) {
            return e.ErrorCode();
        }
    };
    // Ten tries 30 seconds apart take five minutes, so all of them lie within the fifteen-minute
    // window at the end.
    for (int attempt = 1; attempt <= 10; ++attempt) {
        now += std::chrono::seconds(30);
        EXPECT_EQ(signIn("jane@example.com", "guess " + std::to_string(attempt)), 12) << attempt;
    }
    // The right password too, in any letter case of the address; another address is not held back.
    EXPECT_EQ(signIn("jane@example.com", "correct horse battery"), 13);
    // Counting by the address as typed would let a change of letter case start a new count.
    EXPECT_EQ(signIn("JANE@example.com", "correct horse battery"), 13);
    EXPECT_EQ(signIn("john@example.com", "correct horse battery"), 0);
    // The count lives in the running backend; then the oldest wrong password leaves the window.
    Boot();
    EXPECT_EQ(signIn("jane@example.com", "correct horse battery"), 0);
    for (int attempt = 1; attempt <= 10; ++attempt) signIn("jane@example.com", "guess");
    EXPECT_EQ(signIn("jane@example.com", "correct horse battery"), 13);
    // The ten tries were all made at one moment, so exactly fifteen minutes later they have all
    // left the window; a try of that age no longer counts.
    now += std::chrono::minutes(15);
    EXPECT_EQ(signIn("jane@example.com", "correct horse battery"), 0);
    // A right password clears the count.
    for (int attempt = 1; attempt <= 9; ++attempt) signIn("jane@example.com", "guess");
    EXPECT_EQ(signIn("jane@example.com", "correct horse battery"), 0);
    // With the nine earlier tries still counted this would be the tenth, and the right password
    // after it would get 13 instead of 0.
    EXPECT_EQ(signIn("jane@example.com", "guess"), 12);
    EXPECT_EQ(signIn("jane@example.com", "correct horse battery"), 0);
}

TEST_F(DevelopmentBackendTest, APasswordResetIsRecordedForAKnownAddressOnly) {
    SignUp("jane@example.com");
    // Written with capitals, but recorded in lower case, so the lookup ignores the letter case of
    // the address.
    backend->SendPasswordResetEmail("Jane@Example.com").GetResult();
    EXPECT_EQ(backend->Users().PasswordResetEmailsSent(), std::vector<std::string>{"jane@example.com"});
    // An unknown address gets an error code of its own, and the list of resets sent must not grow.
    try {
        backend->SendPasswordResetEmail("nobody@example.com").GetResult();
        ADD_FAILURE() << "an unknown address was accepted";
    } catch (const FirebaseException& e) {
        EXPECT_EQ(e.ErrorCode(), 14);
    }
    EXPECT_EQ(backend->Users().PasswordResetEmailsSent().size(), 1u);
}

namespace {

// Two pictures in two categories, enough to tell an avatar inside the catalogue from one outside
// it and to change from one to the other.
const std::vector<DevelopmentBackend::Avatar> kAvatars = {{"Animals", "aa11", "http://127.0.0.1:1/aa11.png"},
                                                          {"Shapes", "bb22", "http://127.0.0.1:1/bb22.png"}};

// The default avatar is the first one in the catalogue above, so a test that is about names cannot
// fail because of the picture.
Json ProfileRequest(const std::string& userName, const std::string& displayName, const std::string& avatarHash = "aa11") {
    return {{"user_name", userName}, {"display_name", displayName}, {"avatar_hash", avatarHash}};
}

// Repeats whole texts, which the constructor of std::string cannot do for characters of several
// bytes.
std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

} // namespace

TEST_F(DevelopmentBackendTest, AProfileIsRegisteredOnlyWithValidNamesAndACatalogueAvatar) {
    Boot(kAvatars);
    auto jane = SignUp("jane@example.com");
    struct Case {
        const char* what;
        Json request;
        std::string answer; // the error code, "profile", or the refusal
    };
    // A user name has 3 to 20 characters from a small ASCII set. A display name has up to 30
    // UTF-16 units: a character beyond U+FFFF takes two, so fifteen of them make 30 and pass,
    // while sixteen make 32 and are refused.
    const Case cases[] = {
        {"the shortest user name", ProfileRequest("j.d", "Jane"), "profile"},
        {"the longest names", ProfileRequest(std::string(20, 'j'), std::string(30, 'J')), "profile"},
        {"fifteen characters beyond U+FFFF are thirty units", ProfileRequest("jane_1", Repeat("\U0001F600", 15)), "profile"},
        {"a user name too short", ProfileRequest("jd", "Jane"), "INVALID_USERNAME"},
        {"a user name too long", ProfileRequest(std::string(21, 'j'), "Jane"), "INVALID_USERNAME"},
        {"a blank in the user name", ProfileRequest("jane doe", "Jane"), "INVALID_USERNAME"},
        {"a letter beyond ASCII", ProfileRequest("j\xC3\xA4ne", "Jane"), "INVALID_USERNAME"},
        {"a user name that is no text", {{"user_name", 7}, {"display_name", "Jane"}, {"avatar_hash", "aa11"}}, "INVALID_USERNAME"},
        {"an empty display name", ProfileRequest("jane", ""), "INVALID_DISPLAY_NAME"},
        {"a display name too long", ProfileRequest("jane", std::string(31, 'J')), "INVALID_DISPLAY_NAME"},
        {"sixteen characters beyond U+FFFF", ProfileRequest("jane", Repeat("\U0001F600", 16)), "INVALID_DISPLAY_NAME"},
        {"a control character", ProfileRequest("jane", "Ja\tne"), "INVALID_DISPLAY_NAME"},
        {"a C1 control character", ProfileRequest("jane", "Ja\xC2\x85ne"), "INVALID_DISPLAY_NAME"},
        {"an avatar outside the catalogue", ProfileRequest("jane", "Jane", "cc33"),
         "INVALID_ARGUMENT avatar_hash must name an avatar of the catalogue"},
        {"no avatar", {{"user_name", "jane"}, {"display_name", "Jane"}},
         "INVALID_ARGUMENT avatar_hash must name an avatar of the catalogue"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Json reply;
        // Every row sends different data, so no clock step is needed. The accepted rows register
        // the same account again, which is allowed.
        std::string error = ErrorOf([&] { reply = Call("vantorsdk-registerProfile", c.request, jane.IdToken, jane.Uid); });
        // There are three outcomes: an unusable avatar is a thrown error, a bad name is a normal
        // reply with an error code, and otherwise the stored profile comes back with the names as
        // they were sent.
        if (error != "no error") {
            EXPECT_EQ(error, c.answer);
        } else if (reply.contains("profile")) {
            EXPECT_EQ(c.answer, "profile");
            EXPECT_EQ(reply["profile"]["user_name"], c.request["user_name"]);
            EXPECT_EQ(reply["profile"]["display_name"], c.request["display_name"]);
        } else {
            EXPECT_EQ(reply, (Json{{"error_code", c.answer}}));
        }
    }
    EXPECT_EQ(ErrorOf([&] { Call("vantorsdk-registerProfile", ProfileRequest("jane", "Jane"), std::nullopt, std::nullopt); }),
              "UNAUTHENTICATED The function must be called while authenticated.");
}

TEST_F(DevelopmentBackendTest, AUserNameIsOneAccountsWhateverItsCaseAndTheProfileOutlivesARestart) {
    Boot(kAvatars);
    auto jane = SignUp("jane@example.com");
    auto john = SignUp("john@example.com");
    auto first = Call("vantorsdk-registerProfile", ProfileRequest("Jane_D", "Jane"), jane.IdToken, jane.Uid);
    EXPECT_EQ(first["profile"], Json::parse(R"({"uid": ")" + jane.Uid + R"(", "user_name": "Jane_D",
        "display_name": "Jane", "avatar_uri": "http://127.0.0.1:1/aa11.png", "user_status": "User", "flag_count": 0,
        "created_at": "2026-12-26T09:00:00Z", "user_name_updated_at": "2026-12-26T09:00:00Z",
        "display_name_updated_at": "2026-12-26T09:00:00Z", "registered_at": "2026-12-26T09:00:00Z"})"));
    // The comparison ignores letter case, though the first player's spelling is kept for display.
    EXPECT_EQ(Call("vantorsdk-registerProfile", ProfileRequest("jane_d", "John"), john.IdToken, john.Uid),
              (Json{{"error_code", "USERNAME_TAKEN"}}));

    // The owner may change the case of her own name; only what changed gets a new time.
    now += std::chrono::minutes(30);
    // The same name in capitals must not collide with the player's own entry. The display name is
    // sent again unchanged, so its time stays at 09:00 while the user name's moves to 09:30.
    auto renamed = Call("vantorsdk-registerProfile", ProfileRequest("JANE_D", "Jane", "bb22"), jane.IdToken, jane.Uid);
    EXPECT_EQ(renamed["profile"]["user_name_updated_at"], "2026-12-26T09:30:00Z");
    EXPECT_EQ(renamed["profile"]["display_name_updated_at"], "2026-12-26T09:00:00Z");
    EXPECT_EQ(renamed["profile"]["created_at"], "2026-12-26T09:00:00Z");
    EXPECT_TRUE(Call("vantorsdk-registerProfile", ProfileRequest("john", "John"), john.IdToken, john.Uid).contains("profile"));

    // Another run serves the pictures at another address: the profile names the address of the day.
    Boot({{"Shapes", "bb22", "http://127.0.0.1:2/bb22.png"}});
    // The store keeps the picture's hash, not its address; the address is looked up in the current
    // catalogue each time the profile is read.
    auto config = Call("vantorsdk-userRewardConfig", Json::object(), jane.IdToken, jane.Uid);
    EXPECT_EQ(config["profile"]["user_name"], "JANE_D");
    EXPECT_EQ(config["profile"]["avatar_uri"], "http://127.0.0.1:2/bb22.png");
    Boot();
    now += std::chrono::seconds(1); // a new request, not the one above again
    // This backend has the built-in catalogue, which does not contain the picture. The profile
    // survives with an empty address instead of being lost or refused.
    EXPECT_EQ(Call("vantorsdk-userRewardConfig", Json::object(), jane.IdToken, jane.Uid)["profile"]["avatar_uri"], "");
    EXPECT_TRUE(Call("vantorsdk-userRewardConfig", Json::object(), std::nullopt, std::nullopt)["profile"].is_null());
}

namespace {

// The codes of the account actions, as the mailbox holds them.
class AccountActionsTest : public DevelopmentBackendTest {
protected:
    // The sink is set after the base class has started the backend, so the lines of that first
    // start are not collected, while those of later restarts are.
    void SetUp() override {
        DevelopmentBackendTest::SetUp();
        BackendLog::SetSink([this](BackendLog::Level, const std::string& line) { lines.push_back(line); });
    }
    void TearDown() override {
        // The order matters: the mailbox is read through the running backend before the base class
        // deletes the folder its mails lie in. A test in this class must therefore end with a
        // backend in place.
        BackendLog::SetSink({});
        // No code or token reaches a log line.
        for (const auto& mail : backend->Mailbox().Read())
            for (const auto& line : lines)
                if (mail.Code) { EXPECT_EQ(line.find(*mail.Code), std::string::npos) << line; }
        DevelopmentBackendTest::TearDown();
    }
    // Calls a function as the given player, one millisecond later each time, so a step can be
    // repeated with equal data without counting as a replay.
    Json As(const IBackendTransport::Account& who, const std::string& function, Json data) {
        now += std::chrono::milliseconds(1);
        return Call(function, std::move(data), who.IdToken, who.Uid);
    }
    // Gives the code of the newest mail to the address, or an empty text when there is no such
    // mail or it has no code.
    std::string CodeTo(const std::string& address) {
        auto mail = backend->Mailbox().Latest(address);
        return mail && mail->Code ? *mail->Code : std::string();
    }
    // A code of the right form that surely differs from the real one, even when the real one
    // happens to be 000000.
    static std::string Wrong(const std::string& code) { return code == "000000" ? "111111" : "000000"; }

    std::vector<std::string> lines;
};

} // namespace

TEST_F(AccountActionsTest, AnEmailChangeTakesTheCurrentAddresssCodeThenTheNewOnes) {
    auto jane = SignUp("jane@example.com");
    // Asking without a code starts the change. The first code goes to the address the account has
    // now, so whoever holds only the session cannot move the account.
    auto reply = As(jane, "vantorsdk-changeVantorEmail", {{"newEmail", "jane.new@example.com"}});
    EXPECT_EQ(reply, (Json{{"action", "vantorEmailChangeVerification"}, {"verifyEmail", "jane@example.com"}}));
    const std::string first = CodeTo("jane@example.com");
    ASSERT_EQ(first.size(), 6u);
    EXPECT_EQ(first.find_first_not_of("0123456789"), std::string::npos);
    // The mail is a file named by its number, never by its address.
    EXPECT_TRUE(std::filesystem::exists(folder / "mailbox" / "1.json"));
    EXPECT_EQ(As(jane, "vantorsdk-changeVantorEmail", {{"code", Wrong(first)}, {"newEmail", "jane.new@example.com"}}).at("action"),
              "codeWrongRetry");
    // The right code moves the action to its second half and sends another code, this time to the
    // new address, to show that it can be read by the player.
    reply = As(jane, "vantorsdk-changeVantorEmail", {{"code", first}, {"newEmail", "jane.new@example.com"}});
    EXPECT_EQ(reply, (Json{{"action", "vantorEmailChangeConfirmation"}, {"verifyEmail", "jane.new@example.com"}}));
    // The first code is spent: only the new address's one goes on.
    const std::string second = CodeTo("jane.new@example.com");
    // The account's address changes only at this step; up to here the old one is still in force.
    reply = As(jane, "vantorsdk-changeVantorEmail", {{"code", second}, {"newEmail", "jane.new@example.com"}});
    EXPECT_EQ(reply.at("action"), "emailChangeConfirmed");
    EXPECT_EQ(reply.at("verifyEmail"), "jane.new@example.com");
    // The reply brings a custom token, with which the client signs in again and gets an account
    // that shows the new address.
    auto signedIn = backend->SignInWithCustomToken(reply.at("authToken").get<std::string>()).GetResult();
    EXPECT_EQ(signedIn.Uid, jane.Uid);
    EXPECT_EQ(signedIn.Email, "jane.new@example.com");
    // The password method moved with it, and the old address is free again; a restart keeps the change.
    Boot();
    EXPECT_EQ(backend->SignInWithCredential(EmailAuthProvider::GetCredential("jane.new@example.com", "correct horse battery"))
                  .GetResult()
                  .Uid,
              jane.Uid);
    EXPECT_NO_THROW(SignUp("jane@example.com"));
}

TEST_F(AccountActionsTest, AnEmailChangeRefusesBadAndTakenAddressesAtItsStart) {
    auto jane = SignUp("jane@example.com");
    SignUp("john@example.com");
    // The taken address is written in capitals to show that letter case is ignored. The player's
    // own address counts as taken too, so a change to the same address cannot start.
    const std::pair<const char*, const char*> cases[] = {
        {"not an address", "invalidEmail"}, {"", "invalidEmail"}, {"JOHN@example.com", "emailAlreadyTaken"},
        {"jane@example.com", "emailAlreadyTaken"}};
    for (const auto& [address, action] : cases) {
        EXPECT_EQ(As(jane, "vantorsdk-changeVantorEmail", {{"newEmail", address}}),
                  (Json{{"action", action}, {"verifyEmail", "jane@example.com"}}))
            << address;
    }
    // Refused before any code is made, so nothing is sent to either address.
    EXPECT_TRUE(backend->Mailbox().Read().empty());
    EXPECT_EQ(ErrorOf([&] { Call("vantorsdk-changeVantorEmail", {{"newEmail", "x@example.com"}}, std::nullopt, std::nullopt); }),
              "UNAUTHENTICATED The function must be called while authenticated.");
}

TEST_F(AccountActionsTest, TheFifthWrongCodeAnExpiredOneOrOneNobodyAskedForEndTheAction) {
    auto jane = SignUp("jane@example.com");
    struct Case {
        const char* name;
        std::function<void()> before; // after the code was sent
        int wrong;                    // wrong codes typed first
        bool typeRight;               // then the right one
    };
    // Five wrong codes use up the tries; ten minutes and one second outlast the code. Each row
    // then types the right code, which must no longer help.
    const Case cases[] = {
        {"five wrong codes", [] {}, 5, true},
        {"an expired code", [this] { now += std::chrono::minutes(10) + std::chrono::seconds(1); }, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Asking again starts a new action with a new code and a full set of tries, so the second
        // row is not affected by the first.
        ASSERT_EQ(As(jane, "deleteAccount", Json::object()).at("action"), "vantorEmailVerification");
        const std::string code = CodeTo("jane@example.com");
        c.before();
        // The first four wrong codes allow another try and the fifth ends the action.
        for (int i = 1; i <= c.wrong; ++i)
            EXPECT_EQ(As(jane, "handleDeleteVerification", {{"code", Wrong(code)}}).at("action"),
                      i < 5 ? "codeWrongRetry" : "retriesExhausted")
                << i;
        EXPECT_EQ(As(jane, "handleDeleteVerification", {{"code", code}}).at("action"), "retriesExhausted");
    }
    // No email change was started here, so even a well-formed code has nothing to match and is
    // answered like a used-up one.
    EXPECT_EQ(As(jane, "vantorsdk-changeVantorEmail", {{"code", "123456"}, {"newEmail", "x@example.com"}}).at("action"),
              "retriesExhausted");
    EXPECT_TRUE(backend->Users().FindUser(jane.Uid).has_value());
}

TEST_F(AccountActionsTest, ADeletionTakesTheAccountItsBalanceAndTermsWithACodeOrAtOnceWithoutAnAddress) {
    auto jane = SignUp("jane@example.com");
    As(jane, "termsAgreement", {{"termsAgreedAt", 1766739600000.0}, {"termsAgreedVersion", "3"}});
    ASSERT_TRUE(backend->Store().LoadTerms(jane.Uid));
    ASSERT_TRUE(backend->Store().LoadRefreshToken(AuthUserStore::RefreshTokenHash(jane.RefreshToken)));
    // Asking for the deletion only sends the code; account and data are still there until it is
    // typed.
    ASSERT_EQ(As(jane, "deleteAccount", Json::object()),
              (Json{{"action", "vantorEmailVerification"}, {"verifyEmail", "jane@example.com"}}));
    EXPECT_EQ(As(jane, "handleDeleteVerification", {{"code", CodeTo("jane@example.com")}}).at("action"), "accountDeleted");
    EXPECT_FALSE(backend->Store().LoadUser(jane.Uid));
    EXPECT_FALSE(backend->Store().LoadBalance(jane.Uid));
    EXPECT_FALSE(backend->Store().LoadTerms(jane.Uid));
    // The refresh token's entry goes with the account, otherwise the next call could still
    // exchange it for a new sign-in.
    EXPECT_FALSE(backend->Store().LoadRefreshToken(AuthUserStore::RefreshTokenHash(jane.RefreshToken)));
    EXPECT_THROW(backend->RefreshIdToken(jane.RefreshToken).GetResult(), FirebaseException);
    // The id token has not run out yet, but the account it names is gone, so it is refused all the
    // same.
    EXPECT_EQ(ErrorOf([&] { As(jane, "vantorsdk-userRewardConfig", Json::object()); }), "UNAUTHENTICATED The id token is not valid.");
    // The address signs up afresh.
    EXPECT_NE(SignUp("jane@example.com").Uid, jane.Uid);

    // An account without an address goes at once.
    const std::string uid = backend->Users().CreateUser({});
    // An account without an address has no password to sign in with, so a custom token is used to
    // get into it.
    auto anonymous = backend->SignInWithCustomToken(backend->Users().CreateCustomToken(uid)).GetResult();
    // Counted beforehand, so that the last check shows that the deletion sent no mail.
    const size_t mails = backend->Mailbox().Read().size();
    EXPECT_EQ(As(anonymous, "deleteAccount", Json::object()), (Json{{"action", "accountDeleted"}}));
    EXPECT_FALSE(backend->Store().LoadUser(uid));
    EXPECT_EQ(backend->Mailbox().Read().size(), mails);
}

TEST_F(AccountActionsTest, TwoMailboxesOnOneFolderNeverReuseANumber) {
    // Two objects on one folder, as when a second backend is opened on it; neither knows what the
    // other has sent except through the files.
    DevelopmentMailbox first(folder / "shared"), second(folder / "shared");
    // The 0 handed in is a placeholder: Send assigns the number and returns it.
    EXPECT_EQ(first.Send({0, "a@example.com", "One", "1", std::nullopt, 1}), 1);
    EXPECT_EQ(second.Send({0, "b@example.com", "Two", "2", std::string("123456"), 2}), 2);
    // The first mailbox has sent only one mail itself, yet gets 3: the next number comes from the
    // folder, not from a counter in memory, which would have overwritten the second mail.
    EXPECT_EQ(first.Send({0, "a@example.com", "Three", "3", std::nullopt, 3}), 3);
    auto mails = DevelopmentMailbox(folder / "shared").Read();
    ASSERT_EQ(mails.size(), 3u);
    EXPECT_EQ(mails[1].To, "b@example.com");
    EXPECT_EQ(mails[1].Code, std::optional<std::string>("123456"));
    // The newest mail to an address wins, here the third over the first, and the address is
    // matched without regard to letter case.
    EXPECT_EQ(first.Latest("A@example.com")->Subject, "Three");
    // A password reset is mailed too, without a code.
    SignUp("jane@example.com");
    backend->SendPasswordResetEmail("Jane@Example.com").GetResult();
    auto reset = backend->Mailbox().Latest("jane@example.com");
    ASSERT_TRUE(reset);
    EXPECT_EQ(reset->Subject, "Reset your Vantor password");
    EXPECT_FALSE(reset->Code);
}

namespace {

// Cash-outs of a player who holds 1500 points, through the default platform (Coinbase: BTC and USDC).
class CashoutTest : public AccountActionsTest {
protected:
    // Signs up and then sets the balance directly in the store, as earning 1500 points level by
    // level would meet the period's limits.
    IBackendTransport::Account Player(const std::string& email, std::int64_t points = 1500) {
        auto account = SignUp(email);
        Give(account, points);
        return account;
    }
    // Loads the stored balance and changes its points only, so levels, streak and the other values
    // of the row keep their state. It relies on sign-up having stored a row already.
    void Give(const IBackendTransport::Account& who, std::int64_t points) {
        auto balance = backend->Store().LoadBalance(who.Uid).value();
        balance.Points = points;
        backend->Store().SaveBalance(who.Uid, balance);
    }
    // The clock moves on; the player's id token is refreshed, as the client does before it expires.
    void Later(IBackendTransport::Account& who, std::chrono::system_clock::duration span) {
        now += span;
        // A refresh token works only once, so the caller's account is replaced by the new one; a
        // copy made earlier cannot be refreshed again.
        who = backend->RefreshIdToken(who.RefreshToken).GetResult();
    }
    std::int64_t Points(const IBackendTransport::Account& who) { return backend->Store().LoadBalance(who.Uid)->Points; }
    Json Redeem(const IBackendTransport::Account& who, const std::string& email, const char* via = "COINBASE",
                const char* currency = "BTC") {
        return As(who, "redeemVantorPoints", {{"email", email}, {"currency", currency}, {"transferVia", via}});
    }
    Json Confirm(const IBackendTransport::Account& who, const std::string& code) {
        return As(who, "handleVerificationCode_V2", {{"code", code}, {"transferVia", "COINBASE"}, {"currency", "BTC"}});
    }
    Json Config(const IBackendTransport::Account& who) { return As(who, "cashoutConfig", Json::object()); }
    // The fallback text makes a reply without an action fail with a readable difference instead of
    // an exception.
    static std::string ActionOf(const Json& reply) { return reply.value("action", std::string("<none>")); }
};

} // namespace

TEST_F(CashoutTest, AFirstCashOutWaitsForItsCodeThenSpendsTheBalanceOnceAndIsProcessedLater) {
    auto jane = Player("jane@example.com");
    // The address goes in lower case; the first one to an address waits for its code.
    EXPECT_EQ(Redeem(jane, "Jane.Pay@Example.com"),
              (Json{{"action", "cashoutEmailVerification"}, {"verifyEmail", "jane.pay@example.com"}}));
    EXPECT_EQ(Points(jane), 1500);
    const std::string code = CodeTo("jane.pay@example.com");
    ASSERT_EQ(code.size(), 6u);
    EXPECT_EQ(ActionOf(Confirm(jane, Wrong(code))), "codeWrongRetry");
    EXPECT_EQ(Points(jane), 1500);
    const auto createdAt = now + std::chrono::milliseconds(1); // the time As gives the confirmation
    // The points are taken here, when the code is confirmed, and not when the cash-out is asked
    // for.
    EXPECT_EQ(ActionOf(Confirm(jane, code)), "cashoutCreated");
    EXPECT_EQ(Points(jane), 0);
    // A second confirmation finds nothing held: it pays nothing.
    EXPECT_EQ(ActionOf(Confirm(jane, code)), "internalError");
    EXPECT_EQ(Points(jane), 0);

    auto config = Config(jane);
    // The cool-down runs for 24 hours from the confirmation, not from the request, so the expected
    // time is taken from createdAt.
    const std::int64_t nextAt = std::chrono::duration_cast<std::chrono::milliseconds>(
        (createdAt + std::chrono::hours(24)).time_since_epoch()).count();
    EXPECT_EQ(config["isCashoutAvailable"], false);
    EXPECT_EQ(config["unavailableCashoutCode"], "TOO_SOON");
    EXPECT_EQ(config["nextCashoutAvailableAt"], nextAt);
    EXPECT_EQ(config["lastCashoutEmails"], (Json{{"coinbase", "jane.pay@example.com"}}));
    EXPECT_EQ(config["platforms"], (Json{{"coinbase", {{"name", "Coinbase"}, {"currencies", {"btc", "usdc"}}}}}));
    EXPECT_EQ(config["currencies"]["btc"], (Json{{"name", "Bitcoin"}, {"symbol", "BTC"}}));
    const Json last = config["lastCashout"];
    EXPECT_EQ(last["status"], "PENDING");
    EXPECT_EQ(last["cashoutEmail"], "jane.pay@example.com");
    // 1500 points at 0.2 satoshi each are 300 satoshi, which is 0.00000300 BTC with eight
    // decimals.
    EXPECT_EQ(last["amountBtc"], "0.00000300");
    EXPECT_EQ(last["cryptoAmount"], "0.00000300");
    EXPECT_EQ(last["cryptoSymbol"], "BTC");
    EXPECT_EQ(last["transferVia"], "Coinbase");
    EXPECT_EQ(last["userInAppNotified"], false);
    EXPECT_EQ(last["nextCashoutAvailableAt"], nextAt);
    for (const char* key : {"cashoutId", "cashoutEmail", "status", "amountBtc", "fundsSentAt", "cryptoName", "cryptoSymbol",
                            "cryptoAmount", "transferVia", "lnurl", "walletId"})
        EXPECT_TRUE(last[key].is_string()) << key;

    // Processed once its time on the backend's clock has passed; only its own player acknowledges it.
    now += std::chrono::seconds(60);
    EXPECT_EQ(Config(jane)["lastCashout"]["status"], "PROCESSED");
    auto joe = Player("joe@example.com");
    // Another player's cash-out id is answered with success false, not with an error, and the next
    // line shows that the mark was not set.
    EXPECT_EQ(As(joe, "userNotifiedOfCashout", {{"cashoutId", last["cashoutId"]}})["success"], false);
    EXPECT_EQ(Config(jane)["lastCashout"]["userInAppNotified"], false);
    EXPECT_EQ(As(jane, "userNotifiedOfCashout", {{"cashoutId", last["cashoutId"]}})["success"], true);
    EXPECT_EQ(As(jane, "userNotifiedOfCashout", Json::object())["success"], false);
    EXPECT_EQ(Config(jane)["lastCashout"]["userInAppNotified"], true);

    // Past the cool-down: a known address pays at once, a new one asks to confirm it.
    Later(jane, createdAt + std::chrono::hours(24) - now);
    // The clock now stands exactly at the end of the cool-down, and the refill makes sure that too
    // few points cannot be the reason for a refusal.
    Give(jane, 1200);
    EXPECT_EQ(Config(jane)["unavailableCashoutCode"], "NONE");
    // The address was confirmed by the first cash-out, so no code is asked for. Platform and
    // currency are given in lower case here and are accepted as well.
    EXPECT_EQ(ActionOf(Redeem(jane, "jane.pay@example.com", "coinbase", "usdc")), "cashoutCreated");
    // 1200 points make 0.12, so 10,000 points are worth one unit; this currency is written with
    // two decimals.
    EXPECT_EQ(Config(jane)["lastCashout"]["cryptoAmount"], "0.12");
    Later(jane, std::chrono::hours(24));
    Give(jane, 1000);
    // The action differs from the first cash-out's: once a player has a known address, another one
    // is first to be confirmed as intended, and no payout is made yet.
    EXPECT_EQ(Redeem(jane, "other@example.com"),
              (Json{{"action", "cashoutEmailConfirmation"}, {"verifyEmail", "other@example.com"}}));
}

TEST_F(CashoutTest, AReplayedRequestSpendsNothingAndANewOneMeetsTheCoolDown) {
    auto jane = Player("jane@example.com");
    ASSERT_EQ(ActionOf(Redeem(jane, "jane@example.com")), "cashoutEmailVerification");
    ASSERT_EQ(ActionOf(Confirm(jane, CodeTo("jane@example.com"))), "cashoutCreated");
    // The balance is restored so that the refusal below comes from the cool-down and not from a
    // lack of points.
    Give(jane, 1500);
    Later(jane, std::chrono::hours(1));
    auto request = Request("redeemVantorPoints", {{"email", "jane@example.com"}, {"currency", "BTC"}, {"transferVia", "COINBASE"}},
                           jane.IdToken, jane.Uid);
    // Being too soon is an ordinary reply, so this request counts as accepted and its signature is
    // spent. That is why the second sending gets the replay error, unlike a call that ended in an
    // error.
    EXPECT_EQ(ActionOf(CallableWire::DecodeReply(backend->Handle(request))), "tooSoon");
    EXPECT_EQ(ErrorOf([&] { CallableWire::DecodeReply(backend->Handle(request)); }),
              "PERMISSION_DENIED The request was already accepted.");
    EXPECT_EQ(Points(jane), 1500);
}

TEST_F(CashoutTest, RedemptionsTheServerRefusesAnswerWithTheirCodes) {
    auto jane = Player("jane@example.com");
    auto poor = Player("poor@example.com", 999);
    struct Case {
        const char* name;
        const IBackendTransport::Account* who;
        Json data;
        const char* action;
    };
    // Each row spoils one thing. The poor player has 999 points, one below the minimum, and a
    // currency must belong to the chosen platform, not merely exist.
    const Case cases[] = {
        {"a platform not offered", &jane, {{"email", "jane@example.com"}, {"currency", "BTC"}, {"transferVia", "PAYPAL"}}, "unavailable"},
        {"a currency not of the platform", &jane, {{"email", "jane@example.com"}, {"currency", "ETH"}, {"transferVia", "COINBASE"}}, "unavailable"},
        {"no currency", &jane, {{"email", "jane@example.com"}, {"transferVia", "COINBASE"}}, "unavailable"},
        {"too few points", &poor, {{"email", "poor@example.com"}, {"currency", "BTC"}, {"transferVia", "COINBASE"}}, "belowMinimumPoints"},
        {"no address", &jane, {{"currency", "BTC"}, {"transferVia", "COINBASE"}}, "invalidEmail"},
        {"an address without a domain", &jane, {{"email", "jane@"}, {"currency", "BTC"}, {"transferVia", "COINBASE"}}, "invalidEmail"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ActionOf(As(*c.who, "redeemVantorPoints", c.data)), c.action);
    }
    EXPECT_EQ(Points(jane), 1500);
    EXPECT_EQ(Points(poor), 999);
    // All of these are decided before a code is made, so no mail goes out.
    EXPECT_TRUE(backend->Mailbox().Read().empty());
    EXPECT_EQ(ErrorOf([&] { Call("redeemVantorPoints", Json::object(), std::nullopt, std::nullopt); }),
              "UNAUTHENTICATED The function must be called while authenticated.");
}

TEST_F(CashoutTest, TheFifthWrongCodeDropsTheHeldCashOut) {
    auto jane = Player("jane@example.com");
    EXPECT_EQ(ActionOf(Confirm(jane, "123456")), "internalError"); // nothing held yet
    ASSERT_EQ(ActionOf(Redeem(jane, "jane@example.com")), "cashoutEmailVerification");
    const std::string code = CodeTo("jane@example.com");
    // Four wrong codes leave the cash-out held; the fifth, on the next line, drops it.
    for (int i = 1; i < 5; ++i) EXPECT_EQ(ActionOf(Confirm(jane, Wrong(code))), "codeWrongRetry") << i;
    EXPECT_EQ(ActionOf(Confirm(jane, Wrong(code))), "retriesExhausted");
    // The right code comes too late and gets the same answer as a code typed when nothing was
    // held. The points were never taken, so nothing has to be given back.
    EXPECT_EQ(ActionOf(Confirm(jane, code)), "internalError");
    EXPECT_EQ(Points(jane), 1500);
    EXPECT_EQ(Config(jane)["lastCashout"], Json::object());
}

// A Lightning payout: a whitelisted wallet, the usual code for a new address, a fresh one-time link, and a
// refund on cancelling while it is pending.
TEST_F(CashoutTest, ALightningPayoutWaitsWithAFreshLinkUntilCancelledOrProcessed) {
    // Adds to the default currencies and platforms instead of replacing them. The rate of 0.2
    // makes 1500 points 300 satoshi, without decimals.
    adjustRules = [](DevelopmentBackend::GameRules& rules) {
        rules.CashoutCurrencies.push_back({"sats", "Satoshis", "SATS", 0.2, 0});
        rules.CashoutPlatforms.push_back({"Lightning", {"sats"}});
        rules.LightningWalletWhitelist = {{"kite", true}, {"ember", false}};
    };
    Boot();
    // The wallet is optional so that a request without one can be sent too.
    auto lightning = [&](const IBackendTransport::Account& who, std::optional<std::string> wallet) {
        Json data = {{"email", "jane@example.com"}, {"currency", "SATS"}, {"transferVia", "LIGHTNING"}};
        if (wallet) data["walletId"] = *wallet;
        return As(who, "redeemVantorPoints", data);
    };
    auto cancel = [&](const IBackendTransport::Account& who) { return As(who, "vantorsdk-cancelLightningCashOut", Json::object()); };
    // Reads the web address back out of a payout link: Bech32 with the prefix lnurl, whose 5-bit
    // groups are joined into bytes. A bad link gives a marker text, which then shows in the failed
    // comparison.
    auto addressOf = [](const std::string& link) {
        auto decoded = rt::Bech32::Decode(link);
        if (!decoded || decoded->hrp != "lnurl") return std::string("<no lnurl>");
        auto bytes = rt::Bech32::ConvertBits(decoded->data, 5, 8, false);
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<bad data>");
    };
    auto jane = Player("jane@example.com");
    EXPECT_EQ(Config(jane)["lightningWalletWhitelist"], (Json{{"kite", {{"recommended", true}}}, {"ember", {{"recommended", false}}}}));
    // This platform needs a wallet from the whitelist; no wallet and an unlisted one are answered
    // alike.
    EXPECT_EQ(ActionOf(lightning(jane, std::nullopt)), "unavailable");
    EXPECT_EQ(ActionOf(lightning(jane, "other")), "unavailable");
    EXPECT_EQ(cancel(jane), (Json{{"status", "FAILED"}})) << "nothing pending";
    EXPECT_EQ(Points(jane), 1500);

    ASSERT_EQ(ActionOf(lightning(jane, "kite")), "cashoutEmailVerification");
    // The confirmation does not name the wallet again. The held cash-out remembers it, as the
    // walletId in the configuration shows afterwards.
    auto created = As(jane, "handleVerificationCode_V2", {{"code", CodeTo("jane@example.com")}, {"transferVia", "LIGHTNING"}});
    EXPECT_EQ(ActionOf(created), "cashoutCreated");
    const std::string link = created.value("lnurl", "");
    // The link is all in capitals, as Bech32 permits one letter case throughout but no mixture.
    EXPECT_EQ(link, rt::ToUpperInvariant(link));
    EXPECT_TRUE(std::regex_match(addressOf(link), std::regex("https://127\\.0\\.0\\.1/lnurlw/[0-9a-f]{32}"))) << addressOf(link);
    EXPECT_EQ(Points(jane), 0);
    auto config = Config(jane);
    EXPECT_EQ(config["unavailableCashoutCode"], "TOO_SOON");
    // A status of its own, because this payout waits for the player to collect it and can be
    // cancelled until then.
    EXPECT_EQ(config["lastCashout"]["status"], "PENDING_LIGHTNING");
    EXPECT_EQ(config["lastCashout"]["lnurl"], link);
    EXPECT_EQ(config["lastCashout"]["walletId"], "kite");

    auto joe = Player("joe@example.com");
    EXPECT_EQ(cancel(joe), (Json{{"status", "FAILED"}})) << "only the owner cancels";
    // The refund is exactly what was taken and is sent as text, not as a number.
    EXPECT_EQ(cancel(jane), (Json{{"status", "SUCCESS"}, {"refundedPoints", "1500"}}));
    EXPECT_EQ(cancel(jane), (Json{{"status", "FAILED"}})) << "refunded once";
    EXPECT_EQ(Points(jane), 1500);
    // Cancelling also lifts the cool-down, so the player may start another cash-out at once.
    EXPECT_EQ(Config(jane)["unavailableCashoutCode"], "NONE");

    // Again after the cancellation: a new link, and once processed nothing is refunded.
    ASSERT_EQ(ActionOf(lightning(jane, "ember")), "cashoutEmailVerification");
    // A code was asked for once more although the same address had been confirmed before, so a
    // cancelled payout does not make an address known.
    auto again = As(jane, "handleVerificationCode_V2", {{"code", CodeTo("jane@example.com")}, {"transferVia", "LIGHTNING"}});
    ASSERT_EQ(ActionOf(again), "cashoutCreated");
    EXPECT_NE(again.value("lnurl", ""), link);
    now += std::chrono::seconds(60);
    EXPECT_EQ(Config(jane)["lastCashout"]["status"], "PROCESSED");
    // The link is emptied once the payout is processed, and cancelling no longer finds anything
    // pending.
    EXPECT_EQ(Config(jane)["lastCashout"]["lnurl"], "");
    EXPECT_EQ(cancel(jane), (Json{{"status", "FAILED"}}));
    EXPECT_EQ(Points(jane), 0);
    // A link is as good as the money behind it, so none may reach the log. Lines are lowered first
    // because the links are in capitals.
    for (const auto& line : lines) EXPECT_EQ(rt::ToLowerInvariant(line).find("lnurl1"), std::string::npos) << line;
}

TEST_F(CashoutTest, TheSurveyKeepsARatingOfOneToFiveWithItsComment) {
    auto jane = SignUp("jane@example.com");
    // Data to send and the expected error; a null pointer means that the answer must be stored.
    struct Case {
        Json data;
        const char* error; // none: kept
    };
    // The text may be left out, but if present it has to be a text of at most 4096 bytes; the last
    // row has one byte more. Stars outside 1 to 5, or sent as a text, are refused.
    const Case cases[] = {
        {{{"stars", 5}, {"text", "Quick and easy"}}, nullptr},
        {{{"stars", 1}}, nullptr},
        {{{"stars", 0}, {"text", ""}}, "INVALID_ARGUMENT stars must be a whole number from 1 to 5"},
        {{{"stars", 6}, {"text", ""}}, "INVALID_ARGUMENT stars must be a whole number from 1 to 5"},
        {{{"stars", "5"}, {"text", ""}}, "INVALID_ARGUMENT stars must be a whole number from 1 to 5"},
        {{{"stars", 3}, {"text", 3}}, "INVALID_ARGUMENT text must be text"},
        {{{"stars", 3}, {"text", std::string(4097, 'a')}}, "INVALID_ARGUMENT text must be at most 4096 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data.dump().substr(0, 40));
        EXPECT_EQ(ErrorOf([&] { As(jane, "recordFeedback", c.data); }), c.error ? c.error : "no error");
    }
    auto answers = backend->Store().LoadFeedback(jane.Uid);
    // Only the two accepted rows were kept, in the order in which they were sent, the second with
    // an empty comment.
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0].Rating, 5);
    EXPECT_EQ(answers[0].Comment, "Quick and easy");
    EXPECT_EQ(answers[1].Rating, 1);
    EXPECT_EQ(answers[1].Comment, "");
}

// The day's quests: play quests count won levels up to their requirement, launch and link quests start
// complete, each reward is credited once, and everything starts over the next UTC day.
TEST_F(DevelopmentBackendTest, QuestsCountTheDaysWonLevelsAndPayEachRewardOnce) {
    using Quest = DevelopmentBackend::GameRules::Quest;
    // Each quest gives id, type, description, required count, reward type and amount, then the
    // app's bundle id, its store page and the link. All three play quests count the same levels.
    adjustRules = [](DevelopmentBackend::GameRules& rules) {
        rules.Quests = {Quest{"win-2", "PLAY_ANY_GAME", "Win 2 levels", 2, "PLAYER_POINTS", 40, "", "", ""},
                        Quest{"win-1", "PLAY_ANY_GAME", "Win a level", 1, "STREAK_POINTS", 25, "", "", ""},
                        Quest{"jar", "PLAY_ANY_GAME", "Win a level", 1, "STREAK_TOKENS", 14, "", "", ""},
                        Quest{"keep", "LAUNCH_URL", "Visit", 1, "KEEP_STREAK", 2, "", "", "https://vantor.example/q"},
                        Quest{"other", "LAUNCH_GAME", "Play Kite Run", 1, "PLAYER_POINTS", 5, "com.vantor.kiterun",
                              "https://store.example/kiterun", ""}};
    };
    // The maximum of 1000 keeps the period's limit away, and this restart is what brings the
    // quests into force.
    Boot({}, 1000);
    auto jane = SignUp("jane@example.com");
    auto quests = [&] { return Fresh("vantorsdk-userRewardConfig", Json::object(), jane.IdToken, jane.Uid)["questConfig"]; };
    auto claim = [&](const std::string& id) { return Fresh("vantorsdk-questComplete", {{"questId", id}}, jane.IdToken, jane.Uid); };
    // Reduces the quests to progress and claimed, in configured order. The configuration is copied
    // into a local first, so the loop does not run over part of a temporary.
    auto progress = [&] {
        std::vector<std::pair<int, bool>> rows;
        const Json config = quests();
        for (const Json& quest : config["quests"]) rows.emplace_back(quest["progress"].get<int>(), quest["claimed"].get<bool>());
        return rows;
    };
    using Rows = std::vector<std::pair<int, bool>>;

    // 09:00 UTC: the quests start over in 15 hours; a signed-out configuration has none.
    EXPECT_EQ(quests()["resetTimerMs"], 15 * 3600 * 1000 - 1); // each call is a millisecond later
    EXPECT_EQ(Fresh("vantorsdk-userRewardConfig", Json::object(), std::nullopt, std::nullopt)["questConfig"]["quests"], Json::array());
    const Json first = quests()["quests"];
    ASSERT_EQ(first.size(), 5u);
    // A link quest starts with progress 1 of 1, since the backend cannot see whether the link was
    // opened. It carries its url but no bundle id or store page.
    EXPECT_EQ(first[3], (Json{{"id", "keep"}, {"description", "Visit"}, {"questType", "LAUNCH_URL"}, {"progress", 1},
                              {"requiredProgress", 1}, {"claimed", false}, {"rewardType", "KEEP_STREAK"},
                              {"rewardAmount", 2}, {"url", "https://vantor.example/q"}}));
    EXPECT_EQ(first[4]["bundleId"], "com.vantor.kiterun");
    EXPECT_EQ(first[4]["landingUrl"], "https://store.example/kiterun");
    EXPECT_EQ(progress(), (Rows{{0, false}, {0, false}, {0, false}, {1, false}, {1, false}}));

    // The action is a function, run only when its turn comes, because every step depends on what
    // the steps before it have earned and claimed.
    struct Step {
        const char* what;
        std::function<Json()> act;
        Json reply;
    };
    const Step steps[] = {
        {"not played yet", [&] { return claim("win-2"); }, {{"status", "NOT_ENOUGH_PLAYS"}}},
        {"unknown", [&] { return claim("win-9"); }, {{"status", "INVALID_QUEST_ID"}}},
        {"a level", [&] { return Fresh("vantorsdk-levelComplete", Json::object(), jane.IdToken, jane.Uid)["pointsAwarded"]; }, 10},
        {"half way", [&] { return claim("win-2"); }, {{"status", "NOT_ENOUGH_PLAYS"}}},
        {"streak points", [&] { return claim("win-1"); },
         {{"status", "CLAIM"}, {"rewardAmount", 25}, {"totalTokens", 1}, {"rewardType", "STREAK_POINTS"}, {"maxed", false}}},
        {"twice", [&] { return claim("win-1"); }, {{"status", "ALREADY_CLAIMED"}}},
        {"tokens to the top tier", [&] { return claim("jar"); },
         {{"status", "CLAIM"}, {"rewardAmount", 14}, {"totalTokens", 15}, {"rewardType", "STREAK_TOKENS"}, {"maxed", true}}},
        {"a second level", [&] { return Fresh("vantorsdk-levelComplete", Json::object(), jane.IdToken, jane.Uid)["pointsAwarded"]; }, 10},
        {"points", [&] { return claim("win-2"); },
         {{"status", "CLAIM"}, {"rewardAmount", 40}, {"totalTokens", 16}, {"rewardType", "PLAYER_POINTS"}, {"maxed", true}}},
        {"a kept streak", [&] { return claim("keep"); },
         {{"status", "CLAIM"}, {"rewardAmount", 2}, {"totalTokens", 16}, {"rewardType", "KEEP_STREAK"}, {"maxed", true}}},
    };
    // The first level brings one token, the jar's 14 make 15, which is the top tier and so
    // reported as maxed, and the second level makes 16. An unripe, unknown or repeated claim is a
    // status, not an error.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        EXPECT_EQ(step.act(), step.reply);
    }
    // A third level counts no further; the rewards are in the next configuration.
    Fresh("vantorsdk-levelComplete", Json::object(), jane.IdToken, jane.Uid);
    // Progress stops at what a quest requires: three levels show as 2 of 2 and 1 of 1. The last
    // quest is complete but not yet claimed.
    EXPECT_EQ(progress(), (Rows{{2, true}, {1, true}, {1, true}, {1, true}, {1, false}}));
    Json config = Fresh("vantorsdk-userRewardConfig", Json::object(), jane.IdToken, jane.Uid);
    // Three levels at 10 points and the one claimed reward that pays points, 40.
    EXPECT_EQ(config["vantorPoints"], 10 * 3 + 40);
    // The first level was played in tier 0 for 10. The next two were played in tier 2, where 25
    // percent on top of 10 gives 12.5, rounded to 13; the claimed quest adds 25.
    EXPECT_EQ(config["streakConfig"]["streakPoints"], 10 + 13 + 13 + 25); // the jar's tokens lifted the later levels to tier 2
    // One token for each of the three levels and the 14 from the jar.
    EXPECT_EQ(config["streakConfig"]["streakTokens"], 17);

    // A replayed claim is refused by the replay rule and credits nothing.
    auto launch = Request("vantorsdk-questComplete", {{"questId", "other"}}, jane.IdToken, jane.Uid);
    EXPECT_EQ(CallableWire::DecodeReply(backend->Handle(launch))["rewardAmount"], 5);
    EXPECT_EQ(ErrorOf([&] { CallableWire::DecodeReply(backend->Handle(launch)); }), "PERMISSION_DENIED The request was already accepted.");
    EXPECT_EQ(quests()["quests"][4]["claimed"], true);
    // No id and an id that is not a text are malformed requests and raise an error, unlike the
    // unknown id above, which got a status.
    for (const Json& bad : {Json::object(), Json{{"questId", 7}}})
        EXPECT_EQ(ErrorOf([&] { Fresh("vantorsdk-questComplete", bad, jane.IdToken, jane.Uid); }).rfind("INVALID_ARGUMENT", 0), 0u);
    EXPECT_EQ(ErrorOf([&] { Call("vantorsdk-questComplete", {{"questId", "win-2"}}, std::nullopt, std::nullopt); }).rfind("UNAUTHENTICATED", 0), 0u);

    // The kept streak spares the next two days' consumption; the third day takes tier 2's rate. The day's
    // quests start over, also after a restart.
    now += std::chrono::hours(24 * 2);
    // What was claimed, the days still spared and the tokens all have to come from the store here.
    Boot({}, 1000);
    auto signIn = [&] {
        jane = backend->SignInWithCredential(EmailAuthProvider::GetCredential("jane@example.com", "correct horse battery")).GetResult();
    };
    // Two days have passed, so the old id token is no longer accepted.
    signIn();
    EXPECT_EQ(Fresh("vantorsdk-userRewardConfig", Json::object(), jane.IdToken, jane.Uid)["streakConfig"]["streakTokens"], 17);
    // The new day resets both values: the play quests are back at 0, the link quests at 1, and
    // none is claimed.
    EXPECT_EQ(progress(), (Rows{{0, false}, {0, false}, {0, false}, {1, false}, {1, false}}));
    now += std::chrono::hours(24);
    signIn();
    // The two spared days are used up. With 17 tokens the player is in tier 2, which costs two
    // tokens a day, so 15 are left.
    EXPECT_EQ(Fresh("vantorsdk-userRewardConfig", Json::object(), jane.IdToken, jane.Uid)["streakConfig"]["streakTokens"], 15);
}
