/*
 * Gives remote-configuration lookups one shared spelling for their keys. Each text is its
 * constant's name in lower case and must match the key as configured remotely.
 */
#pragma once
// Remote-configuration key names; their defaults belong to remote configuration.
#include "runtime/TypeName.h"

namespace Constants {

class Configs {
public:
    Configs() = delete;

    static constexpr const char* LATEST_LIVE_BUILD = "latest_live_build";
    static constexpr const char* INTERSTITIAL_RATE = "interstitial_rate";
    static constexpr const char* OPINION_SURVEY_ENABLED = "opinion_survey_enabled";
    static constexpr const char* MAX_AUTH_ATTEMPTS = "max_auth_attempts";
    // The unit is part of the key: minutes.
    static constexpr const char* AUTH_WAIT_TIME_MINUTES = "auth_wait_time_minutes";
};

} // namespace Constants

RT_TYPE_NAME(Constants::Configs, "Constants.Configs")
