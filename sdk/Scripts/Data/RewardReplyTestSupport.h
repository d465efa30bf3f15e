#pragma once
// Backend replies of the reward functions, as the backend sends them to a signed-in player (tests only).
#include "sdk/Scripts/UI/TermsAgreement.h"

#include <nlohmann/json.hpp>

namespace VantorSDK::Scripts::Data::testing {

// A reward configuration ("vantorsdk-userRewardConfig").
inline nlohmann::ordered_json UrcReply(int vantorPoints) {
    using Json = nlohmann::ordered_json;
    return Json{{"vantorPoints", vantorPoints},
                {"termsAgreedAt", 0},
                {"termsVersion", General::TermsAgreement::TermsAgreementVersion},
                {"adUnitIdList", Json::object()},
                {"questConfig", Json{{"resetTimerMs", 0}, {"quests", Json::array()}}},
                {"streakConfig", Json{{"streakLevels", Json::array()},
                                       {"streakPointsRedeemableAt", "2024-01-02T03:04:05Z"},
                                       {"streakPoints", 0},
                                       {"streakTokens", 0}}}};
}

// A level result ("vantorsdk-levelComplete").
inline nlohmann::ordered_json LevelReply(int pointsAwarded, bool periodMax, int vantorPoints) {
    auto reply = UrcReply(vantorPoints);
    reply["pointsAwarded"] = pointsAwarded;
    reply["hasEarnedPeriodMax"] = periodMax;
    reply["celebrationLevel"] = 1;
    reply["streakPointsAwarded"] = 0;
    return reply;
}

} // namespace VantorSDK::Scripts::Data::testing
