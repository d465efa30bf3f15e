#pragma once
// What the dashboard's manager asks of the features whose folders sit above its own: the account
// settings' e-mail set-up, the follow button's set-up, reset and waiting reward, and the Discord
// verification code a link stored. Each feature installs its part at start-up (VantorSDK::SetReaderHooks
// calls their InstallDashboardHooks), so the calls and their order are those of a direct call; until
// then each does nothing.
#include "engine/Ref.h"
#include "engine/RunStatic.h"

#include <functional>
#include <string>

namespace VantorSDK::Scripts::Account {
class AccountSettings;
}

namespace VantorSDK::Scripts::Dashboard {

struct DashboardHooks {
    using AccountSettingsRef = engine::Ref<Account::AccountSettings>;

    // Opens the e-mail set-up of the given account settings, when the reference is set.
    static inline engine::RunStatic<std::function<void(const AccountSettingsRef&)>> OpenEmailSetup{
        [](const AccountSettingsRef&) {}};

    // The signed-in set-up of the follow button: its points, a waiting reward and, unless it is locked,
    // the networks it offers.
    static inline engine::RunStatic<std::function<void()>> SetUpFollowButton{[] {}};
    // The follow button starts over (signed out).
    static inline engine::RunStatic<std::function<void()>> ResetFollowButton{[] {}};
    // A follow reward waits: the points the follow button counts up from.
    static inline engine::RunStatic<std::function<void(int)>> ShowFollowReward{[](int) {}};

    // The Discord verification code a link stored; empty without one.
    static inline engine::RunStatic<std::function<std::string()>> StoredVerificationCode{[] { return std::string(); }};
    // Submits that code, unless its link handler already waits for the sign-in to submit it.
    static inline engine::RunStatic<std::function<void(const std::string&)>> SubmitVerificationCode{
        [](const std::string&) {}};
};

} // namespace VantorSDK::Scripts::Dashboard
