/*
 * Carries the three ids between server JSON, the preference store, log text and a hash. From keeps
 * a missing key as null, while Save writes null as empty text, so a trip through the store turns
 * null into "". Equality and the hash work on the stored optionals, whereas the text forms print
 * null and "" alike.
 */
#include "sdk/Scripts/Integrations/Ad/AdUnitConfig.h"

#include "SharedSDK/Scripts/Extensions/StringExtensions.h"
#include "engine/PlayerPrefs.h"
#include "runtime/Exceptions.h"
#include "sdk/Scripts/Data/Model/RecordHooks.h"
#include "sdk/Scripts/Data/Model/WireConvert.h"
#include "sdk/Scripts/Extensions/DictionaryExtensions.h"
#include "sdk/Scripts/Logging/ULog.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <functional>

namespace VantorSDK::Scripts::Integrations::Ad {

using Data::Model::WireConvert;
using SharedSDK::Scripts::Extensions::StringExtensions;

namespace {
// Also true for an empty text, as all_of holds over no characters. The parameter is unsigned char
// because isspace is undefined for negative char values.
bool Blank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}
// Keeps the low 32 bits of the library's hash. std::hash promises the same result only within one
// run of the program, so the value must not be stored.
std::int32_t HashOf(const AdUnitConfig::Id& id) {
    return id ? static_cast<std::int32_t>(static_cast<std::uint32_t>(std::hash<std::string>{}(*id))) : 0;
}
// Wrapping 32-bit arithmetic, as the hash's formula is written.
std::int32_t Mix(std::int32_t hash, std::int32_t next) {
    // Multiplying as unsigned makes overflow wrap; in signed arithmetic it would be undefined. For
    // hash 2 and next 3: 794 xor 3 gives 793.
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(hash) * 397u) ^ static_cast<std::uint32_t>(next));
}
} // namespace

AdUnitConfig::AdUnitConfig(Id rewarded, Id interstitial, Id banner) {
    // The checks run in this order before anything is moved, so with several null ids the first
    // one is named.
    if (!rewarded) throw rt::ArgumentNullException("rewarded");
    if (!interstitial) throw rt::ArgumentNullException("interstitial");
    if (!banner) throw rt::ArgumentNullException("banner");
    Rewarded = std::move(rewarded);
    Interstitial = std::move(interstitial);
    Banner = std::move(banner);
}

AdUnitConfig::AdUnitConfig(const std::shared_ptr<const AdUnitConfig>& other) {
    if (!other) throw rt::ArgumentNullException("other");
    *this = *other;
}

const AdUnitConfig& AdUnitConfig::Empty() {
    static const AdUnitConfig empty{std::string(), std::string(), std::string()};
    return empty;
}

const AdUnitConfig& AdUnitConfig::AllNa() {
    static const AdUnitConfig na(std::string("NA"), std::string("NA"), std::string("NA"));
    return na;
}

bool AdUnitConfig::IsEmpty() const {
    // Each null test stands before the dereference it guards. Only the interstitial id goes
    // through Blank, so " " counts as missing there but as present in the other two.
    return !Rewarded || Rewarded->empty() || !Interstitial || Blank(*Interstitial) || !Banner || Banner->empty();
}

bool AdUnitConfig::AreAllNA() const {
    return StringExtensions::IsNA(Rewarded) && StringExtensions::IsNA(Interstitial) && StringExtensions::IsNA(Banner);
}

AdUnitConfig AdUnitConfig::Load() {
    // A preference that was never written arrives as empty text, which the checked constructor
    // accepts; a loaded value therefore has no null ids.
    AdUnitConfig ids(engine::PlayerPrefs::GetString(kRewardedPref), engine::PlayerPrefs::GetString(kInterstitialPref),
                     engine::PlayerPrefs::GetString(kBannerPref));
    if (ids.IsEmpty())
        Logging::ULog::LogVerbose("AdUnitInfo: no ad unit info is in prefs.");
    else
        Logging::ULog::LogVerbose("AdUnitInfo: Loaded ad unit info from prefs: " + ids.ToString());
    return ids;
}

void AdUnitConfig::Save() const {
    engine::PlayerPrefs::SetString(kRewardedPref, Rewarded.value_or(""));
    engine::PlayerPrefs::SetString(kInterstitialPref, Interstitial.value_or(""));
    engine::PlayerPrefs::SetString(kBannerPref, Banner.value_or(""));
    engine::PlayerPrefs::Save();
    Logging::ULog::LogVerbose("AdUnitInfo: Saved ad unit ids to prefs " + ToString());
}

std::shared_ptr<const AdUnitConfig> AdUnitConfig::From(const Json& data) {
    if (data.is_null()) throw rt::ArgumentNullException("data");
    // Runs before the reads, so missing keys are reported even when a value of the wrong type
    // makes a read throw.
    LogAnyMissingKeys(data);
    // Starts from all nulls, since the three-id constructor would refuse a dictionary that lacks a
    // key.
    auto config = std::make_shared<AdUnitConfig>();
    config->Rewarded = WireConvert::Text(data, "rewarded");
    config->Interstitial = WireConvert::Text(data, "interstitial");
    config->Banner = WireConvert::Text(data, "banner");
    return config;
}

void AdUnitConfig::LogAnyMissingKeys(const Json& data) {
    Extensions::DictionaryExtensions::LogIfMissingKeys(data, "AdUnitConfig", {"rewarded", "interstitial", "banner"});
}

std::string AdUnitConfig::ToString() const {
    // Asked anew on each call, so equal ids can give different texts before and after a sign-in.
    const bool signedIn = Data::Model::RecordHooks::IsUserDataManagerSignedIn();
    return "AdUnitIds: Rewarded '" + Rewarded.value_or("") + "', Interstitial '" + Interstitial.value_or("") +
           "', Banner '" + Banner.value_or("") + "', Logged In: " + WireConvert::BoolText(signedIn);
}

std::string AdUnitConfig::ToShortString() const {
    return Rewarded.value_or("") + "," + Interstitial.value_or("") + "," + Banner.value_or("");
}

std::int32_t AdUnitConfig::GetHashCode() const {
    return Mix(Mix(HashOf(Rewarded), HashOf(Interstitial)), HashOf(Banner));
}

} // namespace VantorSDK::Scripts::Integrations::Ad
