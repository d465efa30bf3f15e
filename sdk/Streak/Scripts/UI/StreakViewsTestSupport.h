#pragma once
// The streak views' tests boot as the program does over a theme of their own: the views' addressable
// keys registered, the theme asset written, the SDK's templates in place.
#include "engine/testing/EngineFixture.h"
#include "platform/addressables/Addressables.h"
#include "sdk/Registration.h"
#include "sdk/Streak/Scripts/Data/StreakTheme.h"
#include "sdk/Streak/Scripts/Loader/StreakAddressables.h"

#include <gtest/gtest.h>

#include <string>

namespace VantorSDK::Streak::Scripts::Testing {

// One tier, every quest reward type: the theme of the tests that open the whole streak window.
inline constexpr const char* kWindowTheme = R"({
  "$type": "VantorSDK.Streak.Scripts.Data.StreakTheme",
  "tiers": [{"badgeTemplate": "streak-badge", "backgroundTemplate": "streak-mascot", "progressionHeading": "H0"}],
  "defaultTier": {"badgeTemplate": "streak-badge", "backgroundTemplate": "streak-mascot"},
  "questRewardStreakTokensRef": "streak-reward-streak-tokens", "questRewardStreakPointsRef": "streak-reward-streak-points",
  "questRewardVantorPointsRef": "streak-reward-vantor-points", "questRewardKeepStreak": "streak-reward-keep-streak",
  "RewardReceptacleRef": "streak-reward-streak-tokens", "DailyConsumptionItemRef": "streak-reward-streak-tokens"})";

class StreakViewsTest : public engine::testing::EngineTest {
protected:
    // The theme asset's text.
    virtual const char* ThemeJson() const = 0;

    void SetUp() override {
        platform::addressables::Addressables::ResetForTesting();
        for (const auto& key : Loader::StreakAddressableKeys())
            platform::addressables::Addressables::RegisterTemplate(key.key, key.templateName);
        fx.WriteResource("Streak/Streak Theme.json", ThemeJson());
        fx.Create();
        VantorSDK::RegisterTemplates();
        fx.Boot();
        theme = Data::StreakTheme::Retrieve();
        ASSERT_NE(theme, nullptr);
    }
    void TearDown() override { platform::addressables::Addressables::ResetForTesting(); }

    template <class T>
    bool Await(const rt::Task<T>& task) {
        return fx.RunUntil([&] { return task.IsCompleted(); }, 20);
    }
    int Logged(const std::string& text) const {
        int count = 0;
        for (const auto& line : fx.Lines()) count += line.message.find(text) != std::string::npos;
        return count;
    }

    Data::StreakTheme* theme = nullptr;
};

} // namespace VantorSDK::Streak::Scripts::Testing
