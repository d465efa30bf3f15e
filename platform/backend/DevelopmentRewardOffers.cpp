// The gifts and unique multipliers of the development backend, offered by the message center: each one
// is used once per player, by its id, until its end; the amounts are the settings', never the request's.
// A gift's points are credited in the call's transaction, so a replayed or repeated call credits nothing
// more.
#include "platform/backend/BackendLog.h"
#include "platform/backend/DevelopmentBackend.h"
#include "platform/backend/FunctionsException.h"

#include <algorithm>

namespace platform::backend {

using Json = nlohmann::ordered_json;

namespace {

// The request's id: a non-empty text of at most 128 bytes.
std::string IdOf(const Json& data, const char* key) {
    // Data that is no object is mapped to end(), so the next test treats it like a missing key.
    // That test needs its order: end() may not be dereferenced, and get_ref throws on a value that
    // is not a string.
    auto id = data.is_object() ? data.find(key) : data.end();
    if (id == data.end() || !id->is_string() || id->get_ref<const std::string&>().empty() ||
        id->get_ref<const std::string&>().size() > 128)
        throw FunctionsException(FunctionsErrorCode::InvalidArgument, std::string("\"") + key + "\" must be an id");
    return id->get<std::string>();
}

} // namespace

// The refusals come before the redemption is recorded, so an unknown or ended gift leaves no
// record behind. The credit comes after it, because the record is what tells a first call from a
// repeated one.
Json DevelopmentBackend::RedeemGift(const Json& data, const std::optional<std::string>& uid) {
    const std::string caller = RequireSignedIn(uid);
    const std::string id = IdOf(data, "giftId");
    const auto& gifts = _options.Offers.Gifts;
    auto gift = std::find_if(gifts.begin(), gifts.end(), [&](const Gift& entry) { return entry.Id == id; });
    if (gift == gifts.end()) throw FunctionsException(FunctionsErrorCode::NotFound, "there is no such gift");
    const std::int64_t now = NowMs();
    // A gift without an end does not expire, and one with an end can still be redeemed in the very
    // millisecond it names.
    if (gift->EndsAtMs && now > *gift->EndsAtMs) return {{"action", "Expired"}};
    if (!_store->RecordGiftRedemption(caller, id, now)) return {{"action", "AlreadyRedeemed"}};
    DevelopmentStore::Balance balance = BalanceOf(caller);
    const std::int64_t room = DevelopmentStore::kMaxCount - balance.Points;
    // Keeps the balance within kMaxCount. With room for 30 and a gift of 100, 30 are added, 70 go
    // into the warning and the reply says 30; the gift counts as redeemed all the same.
    const std::int64_t added = std::min<std::int64_t>(gift->Points, room);
    if (added < gift->Points)
        BackendLog::Warning("the balance of " + caller + " is full at " + std::to_string(DevelopmentStore::kMaxCount) + "; " +
                            std::to_string(gift->Points - added) + " points of a gift were not added");
    balance.Points += added;
    _store->SaveBalance(caller, balance);
    Json reply = {{"action", "Redeemed"}, {"vantorPoints", added}};
    if (gift->DurationSeconds) reply["duration"] = *gift->DurationSeconds;
    return reply;
}

// Touches no balance: the activation is stored with its value and end, and MultiplierOf later asks
// the store for the active one. Unlike RedeemGift, an unknown id is answered with an action
// instead of an exception.
Json DevelopmentBackend::ApplyUniqueMultiplier(const Json& data, const std::optional<std::string>& uid) {
    const std::string caller = RequireSignedIn(uid);
    const std::string id = IdOf(data, "multiplierId");
    const auto& multipliers = _options.Offers.Multipliers;
    auto multiplier = std::find_if(multipliers.begin(), multipliers.end(), [&](const UniqueMultiplier& entry) { return entry.Id == id; });
    if (multiplier == multipliers.end()) return {{"action", "Unknown"}};
    const std::int64_t now = NowMs();
    if (now > multiplier->EndsAtMs) return {{"action", "Expired"}};
    if (!_store->RecordMultiplierActivation(caller, id, multiplier->Value, now, multiplier->EndsAtMs))
        return {{"action", "AlreadyActivated"}};
    return {{"action", "Activated"}, {"multiplierValue", multiplier->Value}};
}

// Used and ended offers stay in the list with their flags set, gifts first and then multipliers.
// One reading of the clock serves the whole list, so all entries are judged at the same moment.
std::vector<DevelopmentBackend::OfferView> DevelopmentBackend::OffersFor(const std::string& uid) {
    const DevelopmentStore::UsedOffers used = _store->LoadUsedOffers(uid);
    const std::int64_t now = NowMs();
    std::vector<OfferView> offers;
    // Points become a double because gifts and multipliers share one amount field. A gift without
    // an end yields false for the last flag.
    for (const Gift& gift : _options.Offers.Gifts)
        offers.push_back({OfferView::Kind::Gift, gift.Id, static_cast<double>(gift.Points), used.Gifts.contains(gift.Id),
                          gift.EndsAtMs && now > *gift.EndsAtMs});
    for (const UniqueMultiplier& multiplier : _options.Offers.Multipliers)
        offers.push_back({OfferView::Kind::Multiplier, multiplier.Id, multiplier.Value, used.Multipliers.contains(multiplier.Id),
                          now > multiplier.EndsAtMs});
    return offers;
}

// A player's active multiplier takes the place of the general one and is not combined with it.
// Without a player or an active multiplier the configured value is answered, with 0 where the
// expiry would be.
std::pair<double, std::int64_t> DevelopmentBackend::MultiplierOf(const std::optional<std::string>& uid) {
    if (uid)
        if (auto active = _store->LoadActiveMultiplier(*uid, NowMs())) return {active->Value, active->ExpiresMs};
    return {_options.Rules.Multiplier, 0};
}

} // namespace platform::backend
