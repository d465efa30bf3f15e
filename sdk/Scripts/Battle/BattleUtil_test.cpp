/*
 * Checks the display name against a test backend: first with no connection, then connected with
 * nobody signed in, then once for each address in a table. SignInAs creates a fresh account for a
 * row and signs it in, so a row does not depend on the user before it.
 */
#include "sdk/Scripts/Battle/BattleUtil.h"

#include "sdk/Scripts/FirebaseScripts/BackendTestFixture.h"

#include <gtest/gtest.h>

namespace VantorSDK::Scripts::Battle {
namespace {

using FirebaseScripts::FirebaseManager;

class BattleUtilTest : public FirebaseScripts::backendtest::BackendTestFixture {
protected:
    // Signs in an account made on the backend side with exactly this address (none when empty).
    void SignInAs(FirebaseManager* manager, const std::string& email) {
        manager->GetAuth()->SignOut();
        platform::backend::AuthUserStore::NewUser user;
        user.Email = email;
        const std::string uid = backend->Users().CreateUser(user);
        auto task = manager->GetAuth()->SignInWithCustomTokenAsync(backend->Users().CreateCustomToken(uid));
        ASSERT_TRUE(Settle(task));
        ASSERT_NE(manager->GetAuth()->CurrentUser(), nullptr);
        // Confirms that the account carries the address unchanged, the empty one included;
        // otherwise a row would test another input than the one it lists.
        ASSERT_EQ(manager->GetAuth()->CurrentUser()->Email(), email);
    }
};

TEST_F(BattleUtilTest, TheDisplayNameIsTheStartOfTheAddressOrYou) {
    Boot();
    // Must come before the Instance() call below, which creates the connection this expectation
    // needs absent.
    EXPECT_EQ(BattleUtil::GetPlayerDisplayName(), "You") << "no backend connection";
    EXPECT_FALSE(FirebaseManager::IsCreated()) << "asking for the name does not start the connection";

    auto* manager = FirebaseManager::Instance();
    ASSERT_TRUE(RunUntil([&] { return manager->isReady; }));
    EXPECT_EQ(BattleUtil::GetPlayerDisplayName(), "You") << "nobody signed in";
    struct Case {
        std::string email;
        std::string name;
    };
    // The accented row has 17 letters in 34 bytes; a cut after 15 bytes would stop in the middle
    // of the eighth letter, while the expected name keeps 15 whole letters.
    const Case cases[] = {
        {"abcdefghijklmnopqrstu@example.com", "abcdefghijklmno"}, // 21 characters before the at sign
        {"fifteen-chars15@example.com", "fifteen-chars15"},
        {"jane@example.com", "jane"},
        {"a@b@example.com", "a"},
        // Characters, not bytes: 17 two-byte letters give 15 of them.
        {"\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9"
         "\u00e9@x.org",
         "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9"},
        {"@example.com", "You"},
        {"no-at-sign.example.com", "You"},
        {"", "You"},
    };
    for (const auto& c : cases) {
        SignInAs(manager, c.email);
        EXPECT_EQ(BattleUtil::GetPlayerDisplayName(), c.name) << c.email;
    }
}

} // namespace
} // namespace VantorSDK::Scripts::Battle
