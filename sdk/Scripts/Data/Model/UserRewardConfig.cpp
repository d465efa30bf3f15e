/*
 * Reads the reward reply into one record, formats its multiplier and makes changed copies of it.
 * From first settles whether the reply is usable at all, then logs missing keys, then converts the
 * parts one by one; an exception from any part leaves the caller without a record. Besides the
 * reply it asks the RecordHooks callbacks for the ad units and the sign-in state, so the same
 * reply can give different quests and streaks at different times. Mutate copies a finished record
 * instead of changing it.
 */
#include "sdk/Scripts/Data/Model/UserRewardConfig.h"

#include "sdk/Scripts/Data/Model/RecordHooks.h"
#include "sdk/Scripts/Data/Model/WireConvert.h"
#include "sdk/Scripts/Extensions/DictionaryExtensions.h"
#include "runtime/Exceptions.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

namespace VantorSDK::Scripts::Data::Model {

using Json = nlohmann::ordered_json;

// The keys whose absence is worth a log line, in the order they appear there. Others that From
// reads, such as "creatorPoints", "notificationCenter" and "profile", are not in the list, so
// their absence goes unlogged.
const std::vector<std::string>& UserRewardConfig::Keys() {
    static const std::vector<std::string> keys = {
        "partyPower",       "nextReward",          "maxPartyPower",        "lastRewardPeriodResetAt",
        "nextRewardPeriodResetAt", "hasEarnedMaxLoyaltyPoints", "surveysEnabled", "multiplier",
        "multiplierExpiresAt", "vantorPoints",     "vantorPointsBTCValue", "vantorPointsUSDValue",
        "termsAgreedAt",    "termsVersion",        "isRatingAvailable",    "followNetwork",
        "followVantorReward", "notifyRewardFollowNetwork", "notifyRewardFollowVantorReward", "adUnitIdList"};
    return keys;
}

std::shared_ptr<const UserRewardConfig> UserRewardConfig::From(const FirebaseScripts::CallableFunctionResult* result) {
    if (!result) throw rt::ArgumentNullException("result");
    // Three faults stay apart: no result at all, a result without data, and data that is not a
    // dictionary, which RequireDictionary refuses.
    if (!result->HasData())
        throw rt::ArgumentException("UserRewardConfig::From: result has no data, or it was not the expected type");
    const Json& data = WireConvert::RequireDictionary(result->Data(), "reward configuration reply");

    // Find gives null both for a missing key and for a null value, so either one ends the read
    // here.
    const Json* adUnitIdList = WireConvert::Find(data, "adUnitIdList");
    if (!adUnitIdList) throw rt::ArgumentException("UserRewardConfig::From: result is missing ad unit ids");
    // Called only for its exception: ids that are not a dictionary, such as "r1", stop the read
    // before anything else is parsed or the ad unit hook sees them.
    WireConvert::Object(data, "adUnitIdList");

    // Logs and goes on; the conversions below supply zero, false or empty for what is missing.
    Extensions::DictionaryExtensions::LogIfMissingKeys(data, "UserRewardConfig", Keys());

    // Filled while non-const and returned as const. The profile step passes the whole reply
    // because UserProfile::From unwraps the "profile" entry itself, and a fault in the profile
    // fails this read too.
    auto config = std::make_shared<UserRewardConfig>();
    // A "profile" of null is a reply without a profile, not a reply that cannot be read.
    if (WireConvert::Find(data, "profile")) config->Profile = UserProfile::From(result);

    // The number conversions accept more than integers: "77" reads as 77, and halves go to the
    // even neighbour, 12.5 to 12 and 13.5 to 14. Text that is no number, or a value beyond the
    // range such as 3e10, throws.
    config->PartyPower = WireConvert::Int(data, "partyPower");
    config->NextReward = WireConvert::Int(data, "nextReward");
    config->MaxPartyPower = WireConvert::Int(data, "maxPartyPower");
    config->HasEarnedMaxLoyaltyPoints = WireConvert::Flag(data, "hasEarnedMaxLoyaltyPoints");
    config->LastRewardPeriodResetAt = WireConvert::Long(data, "lastRewardPeriodResetAt");
    config->NextRewardPeriodResetAt = WireConvert::Long(data, "nextRewardPeriodResetAt");
    config->SurveysEnabled = WireConvert::Flag(data, "surveysEnabled");
    config->Multiplier = WireConvert::Float(data, "multiplier");
    config->MultiplierExpiresAt = WireConvert::Long(data, "multiplierExpiresAt");
    config->VantorPoints = WireConvert::Int(data, "vantorPoints");
    config->VantorPointsBTCValue = WireConvert::Text(data, "vantorPointsBTCValue");
    config->VantorPointsUSDValue = WireConvert::Text(data, "vantorPointsUSDValue");
    // Read as a 64-bit integer and then widened. A double holds whole numbers exactly up to 2^53,
    // so a value like 1700000000000 keeps its digits.
    config->TermsAgreedAt = static_cast<double>(WireConvert::Long(data, "termsAgreedAt"));
    config->TermsVersion = WireConvert::Text(data, "termsVersion");
    config->IsRatingAvailable = WireConvert::Flag(data, "isRatingAvailable");
    config->FollowNetwork = WireConvert::Text(data, "followNetwork");
    config->FollowVantorReward = WireConvert::Int(data, "followVantorReward");
    config->NotifyRewardFollowNetwork = WireConvert::Text(data, "notifyRewardFollowNetwork");
    config->NotifyRewardFollowVantorReward = WireConvert::Int(data, "notifyRewardFollowVantorReward");
    config->CreatorPoints = WireConvert::Int(data, "creatorPoints");
    config->TimeUntilNextRewardSeconds = WireConvert::Int(data, "timeUntilNextRewardSeconds");
    config->TimeUntilNextAdSeconds = WireConvert::Int(data, "timeUntilNextAdSeconds");
    // Copied into the record, because the pointer leads into the reply, which may be gone long
    // before the record is.
    if (const Json* notificationCenter = WireConvert::Object(data, "notificationCenter"))
        config->NotificationCenterData = *notificationCenter;
    // The flag at the top level of the reply, not the entry of the same name that
    // "notificationCenter" can hold.
    config->HasNewMessages = WireConvert::Flag(data, "newMessages");

    config->AdUnits = RecordHooks::ReadAdUnits(*adUnitIdList);
    // Two separate questions: this one only fills the field, while the backend's answer below
    // decides whether quests and streak are read.
    config->IsSignedIn = RecordHooks::IsUserDataManagerSignedIn();
    if (RecordHooks::IsBackendSignedIn()) {
        // Once signed in, both sections are required, and a reply lacking either one throws.
        config->QuestConfig = QuestConfig::From(data);
        config->StreakConfig = StreakConfig::From(data);
    } else {
        // Signed out, the sections are not even looked at, so a reply without them, or with faulty
        // ones, still gives a record.
        config->QuestConfig = QuestConfig::Empty();
        config->StreakConfig = StreakConfig::Empty();
    }
    return config;
}

// The pointer leads into this record's own data and is valid only as long as the record lives.
const Json* UserRewardConfig::PopupMessages() const {
    if (!NotificationCenterData) return nullptr;
    return WireConvert::Object(*NotificationCenterData, "popupMessages");
}

bool UserRewardConfig::HasPopupMessages() const {
    const Json* messages = NotificationCenterData ? PopupMessages() : nullptr;
    // An empty dictionary counts as no messages.
    return messages && !messages->empty();
}

namespace {

// digits (no leading zeros) times 10^-decimals, written with trailing zeros and a bare point left out.
std::string FixedText(std::string digits, int decimals) {
    // Zero or negative decimals scale up: "1234567" with -2 gives "123456700".
    if (decimals <= 0) return digits + std::string(static_cast<size_t>(-decimals), '0');
    // Pads until at least one digit is left before the point: "63" with 3 decimals becomes "0063",
    // which splits into "0" and "063" and gives "0.063".
    if (digits.size() <= static_cast<size_t>(decimals))
        digits.insert(0, static_cast<size_t>(decimals) + 1 - digits.size(), '0');
    std::string integerPart = digits.substr(0, digits.size() - static_cast<size_t>(decimals));
    std::string fraction = digits.substr(digits.size() - static_cast<size_t>(decimals));
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    return fraction.empty() ? integerPart : integerPart + "." + fraction;
}

} // namespace

std::string UserRewardConfig::GetFormattedMultiplier(float multiplier) {
    // NaN and the infinities are answered first because their text has no exponent, and the
    // std::stoi below would throw on it.
    if (std::isnan(multiplier)) return "NaN";
    if (std::isinf(multiplier)) return multiplier > 0 ? "Infinity" : "-Infinity";
    if (multiplier == 0) return "0";
    // "0.###" of a single: its 7 significant digits, rounded to 3 decimals with halves away from zero.
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(multiplier),
                                   std::chars_format::scientific, 6);
    std::string sci(buffer, end); // "-1.234567e+00"
    bool negative = sci[0] == '-';
    if (negative) sci.erase(0, 1);
    auto ePos = sci.find('e');
    int exponent = std::stoi(sci.substr(ePos + 1));
    // Gathers the seven digits into one integer, leaving the point out: "1.062500" becomes
    // 1062500, with power -6 for an exponent of 0.
    uint64_t digits = 0;
    for (char c : sci.substr(0, ePos))
        if (c != '.') digits = digits * 10 + static_cast<uint64_t>(c - '0');
    int power = exponent - 6; // digits x 10^power
    std::string text;
    // At most three decimals are present already, so nothing is rounded: 123456.7 gives digits
    // 1234567 and power -1, hence "123456.7".
    if (power >= -3) {
        text = FixedText(std::to_string(digits), -power);
    } else {
        // The number of digits to cut. For 1062500 and power -6 it is 3: kept is 1062, the
        // remainder 500 is half of 1000, so it goes up to 1063 and gives "1.063".
        int drop = -3 - power;
        uint64_t kept = 0;
        // Beyond 7 the seven digits come to less than a tenth of the last place and round to zero
        // anyway; the limit also keeps divisor small.
        if (drop <= 7) {
            uint64_t divisor = 1;
            for (int i = 0; i < drop; ++i) divisor *= 10;
            kept = digits / divisor;
            if ((digits % divisor) * 2 >= divisor) ++kept;
        }
        text = FixedText(std::to_string(kept), 3);
    }
    // A small negative value that rounds to zero is written "0", not "-0".
    return negative && text != "0" ? "-" + text : text;
}

std::shared_ptr<const UserRewardConfig> UserRewardConfig::Mutate(std::shared_ptr<const Model::QuestConfig> newQuestConfig) const {
    // The profile, streak and ad units are shared with the original through their pointers, while
    // the message data is copied. The original stays as it was for whoever still holds it.
    auto copy = std::make_shared<UserRewardConfig>(*this);
    copy->QuestConfig = std::move(newQuestConfig);
    return copy;
}

std::string UserRewardConfig::ToString() const {
    using W = WireConvert;
    // Leaves out the profile, quests, streak, messages and timers. Without ad units the text ends
    // in an empty value, since AdUnitsText needs an object to refer to.
    return fmt::format(
        "PartyPower: {}, NextReward: {}, MaxPartyPower: {}, HasEarnedMaxLoyaltyPoints: {}, LastRewardPeriodResetAt: {}, "
        "NextRewardPeriodResetAt: {}, SurveysEnabled: {}, Multiplier: {}, MultiplierExpiresAt: {}, VantorPoints: {}, "
        "VantorPointsBTCValue: {}, VantorPointsUSDValue: {}, TermsAgreedAt: {}, TermsVersion: {}, "
        "IsRatingAvailable: {}, FollowNetwork: {}, FollowVantorReward: {}, NotifyRewardFollowNetwork: {}, "
        "NotifyRewardFollowVantorReward: {}, AdUnits: {}",
        PartyPower, NextReward, MaxPartyPower, W::BoolText(HasEarnedMaxLoyaltyPoints), LastRewardPeriodResetAt,
        NextRewardPeriodResetAt, W::BoolText(SurveysEnabled), W::FloatText(Multiplier), MultiplierExpiresAt,
        VantorPoints, W::TextOf(VantorPointsBTCValue), W::TextOf(VantorPointsUSDValue),
        Extensions::DictionaryExtensions::ValueText(TermsAgreedAt), W::TextOf(TermsVersion),
        W::BoolText(IsRatingAvailable), W::TextOf(FollowNetwork), FollowVantorReward,
        W::TextOf(NotifyRewardFollowNetwork), NotifyRewardFollowVantorReward,
        AdUnits ? RecordHooks::AdUnitsText(*AdUnits) : std::string());
}

} // namespace VantorSDK::Scripts::Data::Model
