// Referrals and follow rewards of the development backend. A player's referral token is made on the
// first "vantorsdk-createReferral" and kept; "vantorsdk-resolveBuid" with another player's token credits
// both players once ("SUCCESS"), with the caller's own "SELF_REFER", and for a player referred before
// "ALREADY_REFERRED" (nothing credited). The reward configuration offers the first configured network
// the player has not followed; "userFollowed" records the follow and credits that network's configured
// points once, and its reward is announced ("notifyRewardFollowNetwork") until the player has been told
// ("userNotifiedOfFollowReward"). Each call runs in the backend's one transaction; tokens never reach a
// log line.
#include "platform/backend/BackendLog.h"
#include "platform/backend/DevelopmentBackend.h"
#include "platform/backend/FunctionsException.h"
#include "runtime/Text.h"

#include <algorithm>

namespace platform::backend {

using Json = nlohmann::ordered_json;

namespace {

const std::string* TextEntry(const Json& data, const char* key) {
    if (!data.is_object()) return nullptr;
    auto it = data.find(key);
    return it != data.end() && it->is_string() ? &it->get_ref<const std::string&>() : nullptr;
}

} // namespace

void DevelopmentBackend::Credit(const std::string& uid, std::int64_t points, const char* what) {
    DevelopmentStore::Balance balance = BalanceOf(uid);
    const std::int64_t room = DevelopmentStore::kMaxCount - balance.Points;
    if (points > room)
        BackendLog::Warning("the balance of " + uid + " is full at " + std::to_string(DevelopmentStore::kMaxCount) +
                            "; " + std::to_string(points - room) + " points of " + what + " were not added");
    balance.Points += std::min(points, room);
    _store->SaveBalance(uid, balance);
}

Json DevelopmentBackend::CreateReferral(const Json&, const std::optional<std::string>& uid) {
    const std::string caller = RequireSignedIn(uid);
    std::optional<std::string> token = _store->LoadReferralToken(caller);
    // Tokens are upper case: "vantorsdk-resolveBuid" compares codes in upper case. A token another player
    // holds already (a one-in-2^48 draw) is drawn again.
    while (!token) {
        std::string fresh = "REF" + rt::ToUpperInvariant(RandomId("a referral token").substr(0, 12));
        if (_store->SaveReferralToken(caller, fresh, NowMs())) token = std::move(fresh);
    }
    return {{"token", *token}, {"url", _options.Promotions.ReferralLinkPrefix + *token}};
}

std::optional<Json> DevelopmentBackend::ResolveReferralToken(const std::string& caller, const std::string& token) {
    std::optional<std::string> referrer = _store->ReferralTokenOwner(token);
    if (!referrer) return std::nullopt;
    if (*referrer == caller) return Json{{"code", "SELF_REFER"}};
    if (!_store->RecordReferral(caller, *referrer, NowMs())) return Json{{"code", "ALREADY_REFERRED"}};
    Credit(*referrer, _options.Promotions.ReferrerPoints, "a referral");
    Credit(caller, _options.Promotions.ReferredPoints, "a referral");
    return Json{{"code", "SUCCESS"}};
}

void DevelopmentBackend::AddFollowKeys(Json& config, const std::string& uid) {
    const std::vector<DevelopmentStore::Follow> follows = _store->LoadFollows(uid);
    auto followed = [&](const std::string& network) {
        return std::any_of(follows.begin(), follows.end(), [&](const auto& f) { return f.Network == network; });
    };
    for (const FollowReward& offer : _options.Promotions.FollowNetworks) {
        if (followed(offer.Network)) continue;
        config["followNetwork"] = offer.Network;
        config["followVantorReward"] = offer.Points;
        break;
    }
    auto untold = std::find_if(follows.begin(), follows.end(), [](const auto& f) { return !f.Notified; });
    if (untold != follows.end()) {
        config["notifyRewardFollowNetwork"] = untold->Network;
        config["notifyRewardFollowVantorReward"] = untold->Reward;
    }
}

Json DevelopmentBackend::UserFollowed(const Json& data, const std::optional<std::string>& uid) {
    const std::string caller = RequireSignedIn(uid);
    const std::string* network = TextEntry(data, "followNetwork");
    const auto& offers = _options.Promotions.FollowNetworks;
    auto offer = network ? std::find_if(offers.begin(), offers.end(),
                                        [&](const FollowReward& entry) { return entry.Network == *network; })
                         : offers.end();
    if (offer == offers.end())
        throw FunctionsException(FunctionsErrorCode::InvalidArgument, "\"followNetwork\" must be a network offered");
    // The reward is the server's own: the request's "followVantorReward" is only what the app showed.
    const bool first = _store->RecordFollow(caller, {offer->Network, offer->Points, false}, NowMs());
    if (first) Credit(caller, offer->Points, "a follow reward");
    return {{"success", true}, {"followNetwork", offer->Network}, {"followVantorReward", first ? offer->Points : 0}};
}

Json DevelopmentBackend::UserNotifiedOfFollowReward(const Json& data, const std::optional<std::string>& uid) {
    const std::string caller = RequireSignedIn(uid);
    const std::string* network = TextEntry(data, "followNetwork");
    if (!network || network->empty())
        throw FunctionsException(FunctionsErrorCode::InvalidArgument, "\"followNetwork\" must be a network");
    // Telling the player twice is no fault: the second acknowledgement changes nothing.
    _store->MarkFollowNotified(caller, *network);
    return {{"success", true}};
}

} // namespace platform::backend
