/*
 * Takes a provider's place on the account screens: an operation adds a short text to one list and
 * starts nothing, so a test can compare the list to see what was asked for and in which order.
 */
#pragma once
// Test support for the account screens: a provider adapter that records what a screen asks of it.
#include "sdk/Scripts/Account/Auth.h"

#include <string>
#include <vector>

namespace VantorSDK::Scripts::Account::testing {

class ScriptedAuth : public Auth {
public:
    void OnReauthenticateAccount() override { calls.push_back("Reauthenticate"); }
    // The hint is part of the entry, so an empty one is recorded as "AuthButton()".
    void OnAuthButtonPressed(std::string loginHint) override { calls.push_back("AuthButton(" + loginHint + ")"); }
    void OnLinkAccountButtonPressed() override { calls.push_back("Link"); }
    void OnUnlinkProviderButtonPressed() override { calls.push_back("Unlink"); }
    void SignOut() override { calls.push_back("SignOut"); }
    void LoginAndLink(std::string password) override {
        calls.push_back("LoginAndLink");
        // Kept apart from the call list, whose entry does not show the password.
        lastPassword = password;
    }
    std::string GetAuthName() override { return name; }
    std::string GetCurrEmail() override { return email; }

    // Public, so a test can turn the adapter into another provider by setting it.
    std::string name = "Facebook";
    std::string email = "fb@example.com";
    std::vector<std::string> calls;
    std::string lastPassword;
};

} // namespace VantorSDK::Scripts::Account::testing

RT_TYPE_NAME(VantorSDK::Scripts::Account::testing::ScriptedAuth, "VantorSDK.Scripts.Account.testing.ScriptedAuth")
