// The codes of the development backend. "vantorsdk-resolveBuid" reads the request's "buid": a promo code
// of the settings credits its points to the caller once (the redemption and the credit in the call's one
// transaction), then answers "ALREADY_ACTIVATED", and past its end "DEADLINE_EXCEEDED"; a code with the
// Discord prefix answers "DISCORD_VERIFICATION_SUCCESS" when it is listed and "DISCORD_ID_NOT_FOUND"
// otherwise; a player's referral token credits as DevelopmentReferrals.cpp says; anything else is no
// referral token this backend knows ("REFERRAL_NOT_FOUND"). Codes compare
// without regard to ASCII case and never reach a log line. "xPromote_V2" answers the configured list of
// the maker's other games, and "getPolaroid_V3" the dashboard's polaroid.
#include "platform/backend/DevelopmentBackend.h"
#include "platform/backend/FunctionsException.h"
#include "runtime/Text.h"

#include <algorithm>

namespace platform::backend {

using Json = nlohmann::ordered_json;

Json DevelopmentBackend::ResolveBuid(const Json& data, const std::optional<std::string>& uid) {
    const std::string caller = RequireSignedIn(uid);
    auto buid = data.is_object() ? data.find("buid") : data.end();
    if (buid == data.end() || !buid->is_string() || buid->get_ref<const std::string&>().empty())
        throw FunctionsException(FunctionsErrorCode::InvalidArgument, "\"buid\" must be a code");
    const std::string code = rt::ToUpperInvariant(buid->get_ref<const std::string&>());
    const PromotionRules& promotions = _options.Promotions;

    auto promo = std::find_if(promotions.PromoCodes.begin(), promotions.PromoCodes.end(),
                              [&](const PromoCode& entry) { return rt::ToUpperInvariant(entry.Code) == code; });
    if (promo != promotions.PromoCodes.end()) {
        const std::int64_t now = NowMs();
        if (promo->EndsAtMs && now > *promo->EndsAtMs) return {{"code", "DEADLINE_EXCEEDED"}};
        if (!_store->RecordPromoRedemption(caller, code, now)) return {{"code", "ALREADY_ACTIVATED"}};
        Credit(caller, promo->Points, "a promo code");
        Json reply = {{"code", "SUCCESS"}};
        if (!promo->Action.empty()) reply["action"] = promo->Action;
        return reply;
    }
    const std::string prefix = rt::ToUpperInvariant(promotions.DiscordCodePrefix);
    if (!prefix.empty() && code.starts_with(prefix)) {
        bool listed = std::any_of(promotions.DiscordCodes.begin(), promotions.DiscordCodes.end(),
                                  [&](const std::string& entry) { return rt::ToUpperInvariant(entry) == code; });
        return {{"code", listed ? "DISCORD_VERIFICATION_SUCCESS" : "DISCORD_ID_NOT_FOUND"}};
    }
    if (auto referral = ResolveReferralToken(caller, code)) return *referral;
    return {{"code", "REFERRAL_NOT_FOUND"}};
}

Json DevelopmentBackend::CrossPromotionList(const Json&, const std::optional<std::string>&) {
    if (_options.CrossPromotion.is_object()) return _options.CrossPromotion;
    return {{"banners", Json::object()}, {"videos", Json::array()}};
}

// Only the dashboard has a polaroid; the placement is read as text and compared, nothing else of it.
Json DevelopmentBackend::PolaroidAdvert(const Json& data, const std::optional<std::string>&) {
    const auto placement = data.is_object() ? data.find("placement") : data.end();
    const bool dashboard = data.is_object() && placement != data.end() && placement->is_string() && *placement == "dashboard";
    if (!dashboard || !_options.Polaroid.is_object())
        throw FunctionsException(FunctionsErrorCode::NotFound, "There is no polaroid for this placement.");
    return _options.Polaroid;
}

} // namespace platform::backend
