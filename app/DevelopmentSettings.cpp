/*
 * Turns one JSON settings file and two environment variables into a DevelopmentSettings value,
 * then hands that value to the development backend and the development sign-in services. Load
 * parses the file into one document and passes its sections to the readers in the unnamed
 * namespace, which share the small typed getters at the top. An absent key leaves a default in
 * place, while a key that is present with the wrong type or an unacceptable value raises
 * rt::FormatException, so a mistake stops the load instead of being replaced silently. The
 * remaining methods are const and only use what Load has gathered.
 */
#include "app/DevelopmentSettings.h"

#include "engine/Time.h"
#include "platform/signin/DevelopmentGoogleSignIn.h"
#include "platform/signin/DevelopmentSocialLogin.h"
#include "platform/signin/GoogleSignIn.h"
#include "platform/signin/SocialLogin.h"
#include "runtime/Exceptions.h"
#include "runtime/Json.h"
#include "runtime/Text.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace app {
namespace {
using Json = nlohmann::ordered_json;

// The highest level a battle may be played on.
constexpr int kMaxBattleLevels = 1'000'000;

// The pointer points into the object, so it is valid only while that object lives unchanged.
// Anything that is not an object yields null, which makes a section of the wrong shape look like
// one without keys unless the caller checks its type first. A key holding JSON null does count as
// present, so the getters below refuse it.
const Json* Find(const Json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// The fallback covers only an absent key. An empty text is returned as it stands, so callers that
// need content test for emptiness themselves, often by passing "" as the fallback to catch absent
// and empty in one check.
std::string Text(const Json& object, const char* key, const std::string& fallback) {
    const Json* value = Find(object, key);
    if (!value) return fallback;
    if (!value->is_string()) throw rt::FormatException(std::string("development setting '") + key + "' must be a text");
    return value->get<std::string>();
}

// Being noreturn lets callers carry on after a failed check without an else branch, and lets a
// lambda such as oneOf end with this call instead of a return.
[[noreturn]] void OutOfRange(const char* key, const std::string& range) {
    throw rt::FormatException(std::string("development setting '") + key + "' must be " + range);
}

// The bounds are plain doubles, so callers may pass integer literals, unlike with Integer. Both
// ends are accepted, and an integer in the file is accepted as well as a fraction.
double Number(const Json& object, const char* key, double fallback, double low, double high) {
    const Json* value = Find(object, key);
    if (!value) return fallback;
    if (!value->is_number()) throw rt::FormatException(std::string("development setting '") + key + "' must be a number");
    double number = value->get<double>();
    // The test is the negation of "inside the range" so that a NaN, for which every comparison is
    // false, would be refused; testing number < low || number > high would let it through.
    if (!(number >= low && number <= high))
        OutOfRange(key, "a number from " + rt::FormatDouble(low) + " to " + rt::FormatDouble(high));
    return number;
}

// T is deduced from the fallback and both bounds together, so all three must have the same type;
// callers mixing types name T explicitly, as in Integer<std::int64_t>. The range is applied to a
// value found in the file, while the fallback is returned without that check.
template <class T>
T Integer(const Json& object, const char* key, T fallback, T low, T high) {
    const Json* value = Find(object, key);
    if (!value) return fallback;
    auto number = value->is_number() ? rt::JsonInteger<T>(*value) : std::nullopt;
    // The empty optional has to be tested first, since the comparisons dereference it. A
    // non-number and a number that JsonInteger does not convert to T thus end in the same message
    // as one outside the bounds.
    if (!number || *number < low || *number > high)
        OutOfRange(key, "a whole number from " + std::to_string(low) + " to " + std::to_string(high));
    return *number;
}
// Only JSON true and false are accepted: 0, 1 and the text "true" all raise the exception.
bool Flag(const Json& object, const char* key, bool fallback) {
    const Json* value = Find(object, key);
    if (!value) return fallback;
    if (!value->is_boolean()) throw rt::FormatException(std::string("development setting '") + key + "' must be true or false");
    return value->get<bool>();
}
// An empty id would make the whole set unusable to the game: "NA" is how a format is switched off.
std::string AdUnitId(const Json& ids, const char* key, const std::string& fallback) {
    std::string id = Text(ids, key, fallback);
    if (id.empty()) throw rt::FormatException(std::string("development setting '") + key + "' must be an advert unit id or NA");
    return id;
}
// "promotions": the codes "vantorsdk-resolveBuid" redeems (a promo code's action link must be a web
// address), what a referral credits, and the networks a player is offered to follow.
platform::backend::DevelopmentBackend::PromotionRules ReadPromotions(const Json& section) {
    using Backend = platform::backend::DevelopmentBackend;
    // The freshly built rules supply the fallbacks further down, so a section that sets only some
    // keys keeps the defaults for the others.
    Backend::PromotionRules promotions;
    auto codeOf = [](const Json& object, const char* key) {
        std::string code = Text(object, key, "");
        if (code.empty()) OutOfRange(key, "a non-empty code");
        return code;
    };
    if (const Json* codes = Find(section, "promoCodes")) {
        if (!codes->is_array()) OutOfRange("promotions.promoCodes", "a list of promo codes");
        for (const Json& entry : *codes) {
            if (!entry.is_object()) OutOfRange("promotions.promoCodes", "a list of promo codes");
            // Members of a braced list are evaluated from left to right, so an entry that has both
            // a bad code and bad points is reported for its code. The end time starts as nullopt
            // and is filled in below.
            Backend::PromoCode code{codeOf(entry, "code"), Integer(entry, "points", 0, 0, Backend::GameRules::kMaxPeriodMaximum),
                                    std::nullopt, Text(entry, "action", "")};
            // The key is looked for separately so that an entry without an end keeps nullopt,
            // which a fallback of 0 could not be told apart from an explicit 0.
            if (Find(entry, "endsAtMs"))
                code.EndsAtMs = Integer<std::int64_t>(entry, "endsAtMs", 0, 0, std::int64_t{253402300799999});
            if (!code.Action.empty() && code.Action.rfind("https://", 0) != 0 && code.Action.rfind("http://", 0) != 0)
                OutOfRange("action", "a web address");
            promotions.PromoCodes.push_back(std::move(code));
        }
    }
    // An empty prefix is accepted here, unlike the referral link prefix below.
    promotions.DiscordCodePrefix = Text(section, "discordCodePrefix", promotions.DiscordCodePrefix);
    if (const Json* codes = Find(section, "discordCodes")) {
        if (!codes->is_array()) OutOfRange("promotions.discordCodes", "a list of codes");
        for (const Json& entry : *codes) {
            // The type is tested before get, because calling get<std::string> on another type
            // would throw the JSON library's own exception instead of a message naming the
            // setting.
            if (!entry.is_string() || entry.get<std::string>().empty())
                OutOfRange("promotions.discordCodes", "a list of codes");
            promotions.DiscordCodes.push_back(entry.get<std::string>());
        }
    }
    promotions.ReferrerPoints = Integer(section, "referrerPoints", promotions.ReferrerPoints, 0, Backend::kMaxPromotionPoints);
    promotions.ReferredPoints = Integer(section, "referredPoints", promotions.ReferredPoints, 0, Backend::kMaxPromotionPoints);
    promotions.ReferralLinkPrefix = Text(section, "referralLinkPrefix", promotions.ReferralLinkPrefix);
    // Absence of the key leaves the default, so with a non-empty default this triggers when the
    // file sets the prefix to "".
    if (promotions.ReferralLinkPrefix.empty()) OutOfRange("referralLinkPrefix", "the start of a link");
    if (const Json* networks = Find(section, "followNetworks")) {
        if (!networks->is_array()) OutOfRange("promotions.followNetworks", "a list of networks");
        for (const Json& entry : *networks) {
            if (!entry.is_object()) OutOfRange("promotions.followNetworks", "a list of networks");
            Backend::FollowReward offer{Text(entry, "network", ""), Integer(entry, "points", 0, 1, Backend::kMaxPromotionPoints)};
            if (offer.Network.empty()) OutOfRange("network", "a network's name");
            promotions.FollowNetworks.push_back(std::move(offer));
        }
    }
    return promotions;
}
// "messageCenter.messages": what every player's message center is given, each id once, each with a
// text "type" (the pop-up's address names it).
std::vector<platform::backend::DevelopmentStore::Message> ReadMessages(const Json& list) {
    // One wording serves each structural failure in the list, so the message describes the whole
    // expected shape rather than the entry at fault.
    const char* shape = "a list of messages, each with its own mid from 1 to 2147483647 and a non-empty type";
    if (!list.is_array()) OutOfRange("messageCenter.messages", shape);
    std::vector<platform::backend::DevelopmentStore::Message> messages;
    for (const Json& entry : list) {
        if (!entry.is_object()) OutOfRange("messageCenter.messages", shape);
        platform::backend::DevelopmentStore::Message message;
        message.Mid = Integer<std::int64_t>(entry, "mid", 0, 1, 2147483647);
        message.Type = Text(entry, "type", "");
        message.Title = Text(entry, "title", "");
        message.Text = Text(entry, "text", "");
        message.Popup = Flag(entry, "popup", false);
        // Each entry is compared with those already accepted, so the second of two entries with
        // the same mid is the one that stops the load. The scan is linear per entry, which makes
        // the whole check quadratic in the length of the list.
        const bool taken = std::any_of(messages.begin(), messages.end(), [&](const auto& m) { return m.Mid == message.Mid; });
        if (message.Type.empty() || taken) OutOfRange("messageCenter.messages", shape);
        messages.push_back(std::move(message));
    }
    return messages;
}
// "rewardOffers": the message center's gifts {id, points, endsAtMs?, durationSeconds?} and unique multipliers
// {id, value, endsAtMs}; ids are unique within each list.
platform::backend::DevelopmentBackend::RewardOffers ReadRewardOffers(const Json& section) {
    using Backend = platform::backend::DevelopmentBackend;
    constexpr std::int64_t kLatestMs = 253402300799999;
    Backend::RewardOffers offers;
    // An absent list comes back as null and is skipped by the callers; a key holding anything
    // other than an array raises the exception.
    auto list = [&](const char* key) -> const Json* {
        const Json* entries = Find(section, key);
        if (entries && !entries->is_array()) OutOfRange(key, "a list");
        return entries;
    };
    // The generic parameter lets one check serve both gifts and multipliers. Each call sees only
    // its own list, so a gift and a multiplier may share an id, but two gifts may not. The object
    // test comes first because Text would otherwise treat a non-object entry as one with no id.
    auto idOf = [](const Json& entry, auto& seen) {
        if (!entry.is_object()) OutOfRange("rewardOffers", "lists of objects");
        std::string id = Text(entry, "id", "");
        // size() counts bytes, not characters: 64 letters of two bytes each fill the limit of 128,
        // and one more is refused.
        if (id.empty() || id.size() > 128) OutOfRange("id", "a text of 1 to 128 bytes");
        for (const auto& other : seen)
            if (other.Id == id) OutOfRange("id", "unique within its list");
        return id;
    };
    if (const Json* gifts = list("gifts"))
        for (const Json& entry : *gifts) {
            Backend::Gift gift;
            gift.Id = idOf(entry, offers.Gifts);
            gift.Points = Integer(entry, "points", 0, 1, Backend::GameRules::kMaxPeriodMaximum);
            // The end and the duration are assigned only when their keys exist, so a gift without
            // them keeps the members' initial state.
            if (Find(entry, "endsAtMs")) gift.EndsAtMs = Integer<std::int64_t>(entry, "endsAtMs", 0, 0, kLatestMs);
            if (Find(entry, "durationSeconds")) gift.DurationSeconds = Number(entry, "durationSeconds", 0, 0.1, 60);
            offers.Gifts.push_back(std::move(gift));
        }
    if (const Json* multipliers = list("multipliers"))
        for (const Json& entry : *multipliers) {
            Backend::UniqueMultiplier multiplier;
            multiplier.Id = idOf(entry, offers.Multipliers);
            multiplier.Value = Number(entry, "value", 0, 0.01, Backend::GameRules::kMaxMultiplier);
            // Unlike a gift, a multiplier must state its end. Without this test the Integer call
            // below would quietly return its fallback of 0.
            if (!Find(entry, "endsAtMs")) OutOfRange("endsAtMs", "the multiplier's end");
            multiplier.EndsAtMs = Integer<std::int64_t>(entry, "endsAtMs", 0, 0, kLatestMs);
            offers.Multipliers.push_back(std::move(multiplier));
        }
    return offers;
}
// "backend.quests": the daily quests {id, questType, description, requiredProgress, rewardType, rewardAmount,
// and bundleId with landingUrl for a launch quest, url for a link quest}; ids are unique, pages web addresses.
std::vector<platform::backend::DevelopmentBackend::GameRules::Quest> ReadQuests(const Json& list) {
    using Rules = platform::backend::DevelopmentBackend::GameRules;
    if (!list.is_array()) OutOfRange("quests", "a list of quests");
    // The address is required: an absent key reads as "", which starts with neither prefix and is
    // refused by the same test.
    auto webAddress = [](const Json& entry, const char* key) {
        std::string address = Text(entry, key, "");
        if (address.rfind("https://", 0) != 0 && address.rfind("http://", 0) != 0) OutOfRange(key, "a web address");
        return address;
    };
    // The fallback goes through the same comparison as a value from the file, so a default that is
    // not among the names is refused too. On failure the message is built from the list itself,
    // and so stays right when a name is added.
    auto oneOf = [](const Json& entry, const char* key, const std::string& fallback, std::initializer_list<const char*> names) {
        std::string value = Text(entry, key, fallback);
        for (const char* name : names)
            if (value == name) return value;
        std::string range = "one of";
        for (const char* name : names) range += std::string(" ") + name;
        OutOfRange(key, range);
    };
    std::vector<Rules::Quest> quests;
    for (const Json& entry : list) {
        if (!entry.is_object()) OutOfRange("quests", "a list of quests");
        Rules::Quest quest;
        quest.Id = Text(entry, "id", "");
        if (quest.Id.empty() || quest.Id.size() > 128) OutOfRange("id", "a text of 1 to 128 bytes");
        for (const auto& other : quests)
            if (other.Id == quest.Id) OutOfRange("id", "unique within the quests");
        // The defaults of a new Quest serve as fallbacks here, so an entry may leave out
        // questType, rewardType and requiredProgress.
        quest.Type = oneOf(entry, "questType", quest.Type, {"PLAY_ANY_GAME", "LAUNCH_GAME", "LAUNCH_URL"});
        quest.Description = Text(entry, "description", "");
        quest.RequiredProgress = Integer(entry, "requiredProgress", quest.RequiredProgress, 1, Rules::kMaxQuestRequirement);
        quest.RewardType =
            oneOf(entry, "rewardType", quest.RewardType, {"PLAYER_POINTS", "STREAK_POINTS", "STREAK_TOKENS", "KEEP_STREAK"});
        quest.RewardAmount = Integer(entry, "rewardAmount", 0, 1, Rules::kMaxQuestReward);
        // The type must be read before this point, as it decides which extra keys are required.
        // Keys belonging to another type are not read: a bundleId in a LAUNCH_URL quest is
        // ignored.
        if (quest.Type == "LAUNCH_GAME") {
            quest.BundleId = Text(entry, "bundleId", "");
            if (quest.BundleId.empty()) OutOfRange("bundleId", "the target app's identifier");
            quest.LandingUrl = webAddress(entry, "landingUrl");
        } else if (quest.Type == "LAUNCH_URL") {
            quest.Url = webAddress(entry, "url");
        }
        quests.push_back(std::move(quest));
    }
    return quests;
}
// The payout platforms and currencies: the client looks a platform up by its name in lower case and a
// currency by its key, so keys are lower case and unique, and every platform names currencies that exist.
void LoadCashout(const Json& cashout, platform::backend::DevelopmentBackend::GameRules& r) {
    using Rules = platform::backend::DevelopmentBackend::GameRules;
    // The current rules are the fallbacks and are changed in place. The count is cast to int so
    // that the fallback and the bounds agree on one type for Integer.
    r.CashoutCooldown = std::chrono::hours(
        Integer(cashout, "cooldownHours", static_cast<int>(r.CashoutCooldown.count()), 0, Rules::kMaxCashoutCooldownHours));
    r.CashoutProcessingTime = std::chrono::seconds(Integer(cashout, "processingSeconds",
                                                           static_cast<int>(r.CashoutProcessingTime.count()), 0,
                                                           Rules::kMaxCashoutProcessingSeconds));
    if (const Json* currencies = Find(cashout, "currencies")) {
        if (!currencies->is_array()) OutOfRange("cashout.currencies", "a list of currencies");
        // A list in the file replaces the default list instead of extending it. Clearing happens
        // only when the key is present, so an absent key keeps the defaults and an empty array
        // leaves no currencies.
        r.CashoutCurrencies.clear();
        for (const auto& row : *currencies) {
            Rules::CashoutCurrency currency;
            currency.Key = Text(row, "key", "");
            currency.Name = Text(row, "name", "");
            currency.Symbol = Text(row, "symbol", "");
            currency.PerPoint = Number(row, "perPoint", 0, 0, 1e6);
            currency.Decimals = Integer(row, "decimals", 8, 0, 12);
            // A key must equal its own lower-case form: "abc" passes and "Abc" is refused. A row
            // that is not an object also ends here, because Text finds no keys in it and leaves
            // the key empty.
            if (currency.Key.empty() || currency.Key != rt::ToLowerInvariant(currency.Key) || currency.Name.empty() ||
                currency.Symbol.empty())
                OutOfRange("cashout.currencies", "currencies each with a lower-case key, a name and a symbol");
            for (const auto& other : r.CashoutCurrencies)
                if (other.Key == currency.Key) OutOfRange("cashout.currencies", "currencies of different keys");
            r.CashoutCurrencies.push_back(std::move(currency));
        }
    }
    // Platforms must be read after the currencies, since their keys are checked against
    // r.CashoutCurrencies as it then stands: the file's list if it gave one, otherwise the
    // defaults.
    if (const Json* platforms = Find(cashout, "platforms")) {
        if (!platforms->is_array()) OutOfRange("cashout.platforms", "a list of platforms");
        r.CashoutPlatforms.clear();
        for (const auto& row : *platforms) {
            Rules::CashoutPlatform platform;
            platform.Name = Text(row, "name", "");
            if (platform.Name.empty()) OutOfRange("cashout.platforms", "platforms each with a name");
            // Names are compared in lower case because lookups use that form: "Alpha" and "ALPHA"
            // would be the same platform to the client, so the second is refused.
            for (const auto& other : r.CashoutPlatforms)
                if (rt::ToLowerInvariant(other.Name) == rt::ToLowerInvariant(platform.Name))
                    OutOfRange("cashout.platforms", "platforms of different names");
            const Json* keys = Find(row, "currencies");
            if (!keys || !keys->is_array() || keys->empty())
                OutOfRange("cashout.platforms", "platforms each with a list of currency keys");
            for (const auto& key : *keys) {
                // is_string guards the get inside the lambda: && stops at a non-text key, which is
                // then reported as unknown.
                const bool known = key.is_string() && std::any_of(r.CashoutCurrencies.begin(), r.CashoutCurrencies.end(),
                                                                   [&](const auto& c) { return c.Key == key.get<std::string>(); });
                if (!known) OutOfRange("cashout.platforms", "platforms whose currencies are keys of cashout.currencies");
                platform.Currencies.push_back(key.get<std::string>());
            }
            r.CashoutPlatforms.push_back(std::move(platform));
        }
    }
    if (const Json* wallets = Find(cashout, "lightningWalletWhitelist")) {
        constexpr const char* kWhat = "a map of wallet ids each to {\"recommended\": true or false}";
        if (!wallets->is_object()) OutOfRange("cashout.lightningWalletWhitelist", kWhat);
        r.LightningWalletWhitelist.clear();
        // The ordered JSON type keeps members in the order they were added, so the whitelist
        // follows the order of the file.
        for (const auto& [id, entry] : wallets->items()) {
            const Json* recommended = entry.is_object() ? Find(entry, "recommended") : nullptr;
            if (id.empty() || !recommended || !recommended->is_boolean()) OutOfRange("cashout.lightningWalletWhitelist", kWhat);
            r.LightningWalletWhitelist.push_back({id, recommended->get<bool>()});
        }
    }
}

// Remote configuration values are what the client's typed getters parse: texts, numbers and booleans.
Json RemoteConfigValues(const Json& values) {
    if (!values.is_object()) OutOfRange("remoteConfig", "a map of remote configuration keys to values");
    // Null, lists and nested maps are refused, and the message carries the full key, for example
    // remoteConfig.title for a key named title.
    for (const auto& [key, value] : values.items())
        if (!value.is_string() && !value.is_number() && !value.is_boolean())
            OutOfRange(("remoteConfig." + key).c_str(), "a text, a number or true or false");
    return values;
}
} // namespace

DevelopmentSettings DevelopmentSettings::Load(const std::filesystem::path& configDirectory) {
    using Rules = platform::backend::DevelopmentBackend::GameRules;
    using Backend = platform::backend::DevelopmentBackend;
    DevelopmentSettings settings;
    Json document = Json::object();
    auto file = configDirectory / kFileName;
    // A file that cannot be opened is not an error: the document stays an empty object and each
    // section below falls back to its defaults. Once opened, the file must parse.
    if (std::ifstream in(file, std::ios::binary); in) {
        std::stringstream text;
        text << in.rdbuf();
        rt::JsonReadError error;
        auto parsed = rt::ParseJson(text.str(), &error);
        // This case is separated from other parse failures so that the message can name the
        // setting whose number does not fit.
        if (!parsed && error.kind == rt::JsonReadError::Kind::NumberOutOfRange)
            throw rt::FormatException("development setting '" + error.path + "' is out of range (in " + file.string() + ")");
        if (!parsed) throw rt::FormatException("development settings '" + file.string() + "' are " + error.ToString());
        if (!parsed->is_object()) throw rt::FormatException("development settings '" + file.string() + "' are not a JSON object");
        document = std::move(*parsed);
    }
    // Stands in for an absent section, so the same getter calls work with or without it and simply
    // return their fallbacks. It must outlive the references bound to it below.
    static const Json empty = Json::object();
    const Json* user = Find(document, "developmentUser");
    settings.email = Text(user ? *user : empty, "email", "");
    settings.password = Text(user ? *user : empty, "password", "");
    settings.profileUserName = Text(user ? *user : empty, "userName", settings.profileUserName);
    settings.profileDisplayName = Text(user ? *user : empty, "displayName", settings.profileDisplayName);
    // The environment is read after the file and therefore wins over it. A variable that is set
    // but empty counts as unset, so it cannot blank out a value from the file.
    if (const char* email = std::getenv("TESSARY_DEV_USER_EMAIL"); email && *email) settings.email = email;
    if (const char* password = std::getenv("TESSARY_DEV_USER_PASSWORD"); password && *password) settings.password = password;

    const Json* backend = Find(document, "backend");
    const Json& rules = backend ? *backend : empty;
    auto& r = settings.rules;
    // In most of these lines the member is both the fallback and the target, so the defaults
    // written in GameRules hold until the file overrides them.
    r.PointsPerLevel = Integer(rules, "pointsPerLevel", r.PointsPerLevel, 0, Rules::kMaxPointsPerLevel);
    r.PeriodMaximum = Integer(rules, "periodMaximum", r.PeriodMaximum, 0, Rules::kMaxPeriodMaximum);
    // The fallback is a literal here, so without the key the period becomes 24 hours whatever the
    // member held before.
    r.PeriodLength = std::chrono::hours(Integer(rules, "periodHours", 24, 1, Rules::kMaxPeriodHours));
    r.Multiplier = Number(rules, "multiplier", r.Multiplier, 0, Rules::kMaxMultiplier);
    // Assigned only when the key exists; calling Integer regardless would turn an absent limit
    // into 0.
    if (Find(rules, "maxEarnedPointsPerCall"))
        r.MaxEarnedPointsPerCall = Integer(rules, "maxEarnedPointsPerCall", 0, 0, Rules::kMaxPeriodMaximum);
    r.MaxPartyPower = Integer(rules, "maxPartyPower", r.MaxPartyPower, 0, Rules::kMaxPeriodMaximum);
    r.BattleLevels = Integer(rules, "battleLevels", r.BattleLevels, 1, kMaxBattleLevels);
    r.MinCashoutPoints = Integer(rules, "minCashoutPoints", r.MinCashoutPoints, 0, Rules::kMaxPeriodMaximum);
    r.MinimumAppVersion = Text(rules, "minimumAppVersion", r.MinimumAppVersion);
    // Each format falls back on its own, so the file may replace one id and leave the other two at
    // their defaults.
    if (const Json* ids = Find(rules, "adUnitIds")) {
        r.RewardedAdUnitId = AdUnitId(*ids, "rewarded", r.RewardedAdUnitId);
        r.InterstitialAdUnitId = AdUnitId(*ids, "interstitial", r.InterstitialAdUnitId);
        r.BannerAdUnitId = AdUnitId(*ids, "banner", r.BannerAdUnitId);
    }
    r.RatingAvailable = Flag(rules, "ratingAvailable", r.RatingAvailable);
    if (const Json* cashout = Find(rules, "cashout")) LoadCashout(*cashout, r);
    if (const Json* tiers = Find(rules, "streakTiers")) {
        // Tier 0 is where every streak stands; each next tier asks for more tokens than the one before.
        const char* shape = "a list of tiers, the first from 0 tokens, each asking for more tokens than the one before";
        if (!tiers->is_array() || tiers->empty()) OutOfRange("streakTiers", shape);
        r.StreakTiers.clear();
        for (const auto& row : *tiers) {
            if (!row.is_object()) OutOfRange("streakTiers", shape);
            Rules::StreakTier tier;
            tier.RequiredTokens = Integer(row, "requiredTokens", 0, 0, Rules::kMaxPeriodMaximum);
            tier.RewardPercentage = Number(row, "rewardPercentage", 0, 0, Rules::kMaxMultiplier);
            tier.TokenConsumptionRate = Integer(row, "tokenConsumptionRate", 1, 0, Rules::kMaxPeriodMaximum);
            // The first tier must be at 0 and each later one strictly above the last accepted: 0,
            // 10, 30 passes, 0, 10, 10 fails at the third row, and a list starting at 5 fails at
            // once. A row without requiredTokens reads as 0, which only the first may be.
            if (r.StreakTiers.empty() ? tier.RequiredTokens != 0 : tier.RequiredTokens <= r.StreakTiers.back().RequiredTokens)
                OutOfRange("streakTiers", shape);
            r.StreakTiers.push_back(tier);
        }
    }
    r.StreakPointsPerLevel = Integer(rules, "streakPointsPerLevel", r.StreakPointsPerLevel, 0, Rules::kMaxPointsPerLevel);
    r.RedeemIntervalDays = Integer(rules, "redeemIntervalDays", r.RedeemIntervalDays, 1, 366);
    if (const Json* quests = Find(rules, "quests")) r.Quests = ReadQuests(*quests);
    if (const Json* remote = Find(rules, "remoteConfig")) settings.remoteConfig = RemoteConfigValues(*remote);
    // The type is named because the bounds and the stored count need not have the same integer
    // type, and deduction would then fail.
    settings.requestWindow = std::chrono::seconds(Integer<std::int64_t>(
        rules, "requestWindowSeconds", settings.requestWindow.count(), 1, Backend::kMaxRequestWindowSeconds));
    settings.maxRequestBytes = Integer<size_t>(rules, "maxRequestBytes", settings.maxRequestBytes,
                                               Backend::kMinRequestBytes, Backend::kMaxRequestBytes);

    if (const Json* promotions = Find(document, "promotions")) settings.promotions = ReadPromotions(*promotions);
    if (const Json* offers = Find(document, "rewardOffers")) settings.rewardOffers = ReadRewardOffers(*offers);
    // The map is kept as raw JSON, with only its outer shape checked here; the same goes for
    // "polaroid" below.
    if (const Json* games = Find(document, "crossPromotion")) {
        if (!games->is_object()) OutOfRange("crossPromotion", "a map of banners and videos");
        settings.crossPromotion = *games;
    }
    if (const Json* polaroid = Find(document, "polaroid")) {
        if (!polaroid->is_object()) OutOfRange("polaroid", "a map of the promoted game's video, texts and links");
        settings.polaroid = *polaroid;
    }

    // A messageCenter that is not an object is passed over as if it had no messages, since Find
    // returns null for it.
    if (const Json* center = Find(document, "messageCenter"))
        if (const Json* messages = Find(*center, "messages")) settings.messages = ReadMessages(*messages);

    const Json* accounts = Find(document, "providerAccounts");
    // The pairs hold pointers to the accounts inside settings, so writing through account changes
    // the result directly. A provider without a row is skipped and keeps its default account.
    for (auto [key, account] : {std::pair{"google", &settings.googleAccount}, std::pair{"facebook", &settings.facebookAccount}}) {
        const Json* row = accounts ? Find(*accounts, key) : nullptr;
        if (!row) continue;
        account->sub = Text(*row, "sub", account->sub);
        account->email = Text(*row, "email", account->email);
        account->name = Text(*row, "name", account->name);
        // Tested after the fallback has been applied, so a row may leave out sub when the default
        // has one, but may not set it to "".
        if (account->sub.empty()) OutOfRange("sub", "a non-empty text");
    }

    const Json* lab = Find(document, "testLab");
    settings.testLab.email = Text(lab ? *lab : empty, "email", settings.testLab.email);
    settings.testLab.password = Text(lab ? *lab : empty, "password", settings.testLab.password);
    settings.testLab.skippedAppId = Text(lab ? *lab : empty, "skippedAppId", settings.testLab.skippedAppId);

    const Json* device = Find(document, "device");
    settings.physicalDevice = Flag(device ? *device : empty, "physical", settings.physicalDevice);
    // Find is called only when the device section exists, because dereferencing a null device
    // would be undefined.
    if (const Json* packages = device ? Find(*device, "installedPackages") : nullptr) {
        if (!packages->is_array()) OutOfRange("device.installedPackages", "a list of package names");
        for (const auto& package : *packages) {
            if (!package.is_string() || package.get<std::string>().empty())
                OutOfRange("device.installedPackages", "a list of package names");
            settings.installedPackages.push_back(package.get<std::string>());
        }
    }
    return settings;
}

// Each account receives its own copy of the shared pointer, so the minter stays alive for as long
// as either account is held. The social app id comes from the deployment settings, not from this
// object.
void DevelopmentSettings::InstallProviderAccounts(std::shared_ptr<const platform::signin::ProviderTokenMinter> providerTokens,
                                                  const platform::deployment::DeploymentSettings& deployment) const {
    auto account = [&](const ProviderAccount& a) { return platform::signin::DevelopmentAccount{a.sub, a.email, a.name, providerTokens}; };
    platform::signin::GoogleSignIn::Platform()->SetAccount(account(googleAccount));
    auto social = platform::signin::SocialLogin::Platform();
    social->SetAccount(account(facebookAccount));
    social->SetAppId(deployment.SocialAppId());
}

// Builds a new map and leaves remoteConfig untouched, so it can be called again with another
// origin. Values that are not texts, or that lack the media host mark, are copied as they are and
// in the same order.
Json DevelopmentSettings::RemoteConfigFor(const std::optional<std::string>& mediaOrigin) const {
    Json values = Json::object();
    const std::string mark = kMediaHostMark;
    for (const auto& [key, value] : remoteConfig.items()) {
        // is_string must come first, as get_ref throws on any other type. The reference avoids
        // copying each text just to search it.
        if (!value.is_string() || value.get_ref<const std::string&>().find(mark) == std::string::npos) {
            values[key] = value;
            continue;
        }
        // Without an origin the key is left out altogether, so a caller never receives a text with
        // an unresolved mark in it.
        if (!mediaOrigin) continue;
        std::string text = value.get<std::string>();
        // The search resumes just past the inserted origin: with a mark at position 8 and an
        // origin of 21 characters, it continues from 29. Starting again from 8 would loop forever
        // if the origin itself contained the mark.
        for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark, at + mediaOrigin->size()))
            text.replace(at, mark.size(), *mediaOrigin);
        values[key] = text;
    }
    return values;
}

// The settings are copied into the options, so the result does not depend on this object
// afterwards. The remote configuration goes in as loaded, with any media host marks still in
// place; RemoteConfigFor is what resolves them.
platform::backend::DevelopmentBackend::Options DevelopmentSettings::BackendOptions(
    const std::filesystem::path& dataFolder, const platform::deployment::DeploymentSettings& deployment,
    std::shared_ptr<const platform::signin::ProviderTokenMinter> providerTokens) const {
    platform::backend::DevelopmentBackend::Options options;
    options.DataFolder = dataFolder;
    options.SigningKey = deployment.SigningKey();
    // The pointer is captured by value, which keeps the minter alive as long as the callback. The
    // key is fetched at each call, so providerTokens must not be null by the time the callback
    // runs.
    options.Auth.ProviderPublicKey = [providerTokens] { return providerTokens->PublicKeyPem(); };
    // The client's own wall clock, so that a run whose clock is set is not refused as stale.
    options.Auth.Now = [] { return engine::WallClock::UtcNow(); };
    options.Rules = rules;
    options.Promotions = promotions;
    options.Offers = rewardOffers;
    options.RequestWindow = requestWindow;
    options.MaxRequestBytes = maxRequestBytes;
    options.RemoteConfigValues = remoteConfig;
    options.Messages = messages;
    return options;
}

} // namespace app
