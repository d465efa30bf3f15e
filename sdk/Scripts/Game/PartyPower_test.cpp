/*
 * Exercises the party-power panel on a booted engine fixture. SetUp() builds the component by hand
 * with its animator, labels, icon and burst prefab, and hooks counters to the two static events.
 * Result() makes the level results that the tests pass to AnimatePartyPower(). Time moves only
 * through fx.Frames(), and the tests call the animation event methods themselves, so each step can
 * be checked on its own.
 */
#include "sdk/Scripts/Game/PartyPower.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/testing/EngineFixture.h"
#include "sdk/Scripts/Data/Model/LevelCompletedResult.h"
#include "sdk/Scripts/Data/Model/UserRewardConfig.h"
#include "sdk/Scripts/UI/SoundEffectsTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

using namespace VantorSDK::Scripts;
using Game::PartyPower;

namespace {

class PartyPowerTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        fx.Boot();
        // The burst is parented to whatever transform the panel passes in, which lets a test find
        // it by counting the icon's children.
        engine::Prefab::Register("Test/Burst", [](engine::Transform* parent) {
            auto* burst = engine::GameObject::Create("Burst");
            burst->transform()->SetParent(parent, false);
            return burst;
        });
        sounds = UI::testing::AddSoundEffects();
        sounds->partyPowerPanelAppear = engine::AudioClip::Create("party");
        sounds->partyPowerExplosion = engine::AudioClip::Create("burst");
        auto* go = engine::GameObject::Create("PartyPower");
        party = go->AddComponent<PartyPower>();
        party->PartyPowerAnimator = go->AddComponent<engine::Animator>();
        party->PartyPowerAnimator->AddLayer("Base Layer");
        party->PartyPowerText = engine::GameObject::Create("Count")->AddComponent<engine::TextLabel>();
        party->Icon = engine::GameObject::Create("Icon");
        party->Explosion = engine::Prefab("Test/Burst");
        PartyPower::OnPartyPowerAnimationDone += [this] { ++done; };
        PartyPower::OnPartyPowerPopupShown += [this] { ++shown; };
    }

    // An unearned result carries 0 points as well as a false flag, so the two never contradict
    // each other.
    static std::shared_ptr<const Data::Model::LevelCompletedResult> Result(int32_t partyPower, int32_t maximum, bool earned) {
        auto config = std::make_shared<Data::Model::UserRewardConfig>();
        config->PartyPower = partyPower;
        config->MaxPartyPower = maximum;
        auto result = std::make_shared<Data::Model::LevelCompletedResult>();
        result->RewardConfig = config;
        result->EarnedLoyaltyPoints = earned;
        result->PointsAwarded = earned ? 10 : 0;
        return result;
    }
    std::string Text() const { return party->PartyPowerText->text(); }
    bool Showing() const { return party->PartyPowerAnimator->GetBool(PartyPower::kShowParameter); }

    PartyPower* party = nullptr;
    UI::SoundEffects* sounds = nullptr;
    int done = 0;
    int shown = 0;
};

TEST_F(PartyPowerTest, TheCountBeforeTheLevelTicksDownToTheCountAfterItHalfASecondLater) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    struct Case {
        int32_t partyPower, maximum;
        const char* before;
        const char* after;
    };
    // The first text is the count plus one, capped at the maximum: 4 of 5 starts as 5/5 and drops
    // to 4/5, while 5 of 5 would start at 6 and is held at 5/5, so its text does not change.
    const Case cases[] = {
        {4, 5, "5/5", "4/5"},
        {5, 5, "5/5", "5/5"},
        {0, 5, "1/5", "0/5"},
        {kMax, kMax, "2147483647/2147483647", "2147483647/2147483647"}, // no step past the largest count
    };
    for (const auto& c : cases) {
        done = 0;
        // Hiding first makes Showing() prove that this case's own call opened the panel, not the
        // one before.
        party->HidePanel();
        party->AnimatePartyPower(Result(c.partyPower, c.maximum, true));
        EXPECT_TRUE(Showing()) << c.before;
        EXPECT_EQ(Text(), c.before);
        fx.Frames(25); // 0.42 s
        EXPECT_EQ(Text(), c.before);
        fx.Frames(10); // 0.58 s
        EXPECT_EQ(Text(), c.after);
        EXPECT_TRUE(fx.HasLine(engine::LogType::Log,
                               std::string("PartyPower: UpdatePartyPower() => from ") + c.before + " to " + c.after));
        EXPECT_EQ(done, 0) << "the panel's animation releases the points, not the set-up";
    }
    const auto played = UI::testing::PlayedClips(sounds);
    // The list is not cleared between cases, so four cases must give exactly four appearance
    // sounds.
    EXPECT_EQ(std::count(played.begin(), played.end(), "party"), 4);
}

TEST_F(PartyPowerTest, NoPanelWithoutAMaximumOrPointsAndNothingAtAllWithoutAResult) {
    struct Case {
        int32_t partyPower, maximum;
        bool earned;
    };
    // Zero maximum, negative maximum and no points earned each skip the panel, yet must still
    // raise the done event, or the points display would keep waiting.
    for (const Case c : {Case{3, 0, true}, Case{3, -1, true}, Case{4, 5, false}}) {
        done = 0;
        // A marker text shows that the skipped panel leaves the label alone.
        party->PartyPowerText->SetText("unchanged");
        party->AnimatePartyPower(Result(c.partyPower, c.maximum, c.earned));
        EXPECT_EQ(done, 1) << c.maximum << " " << c.earned; // the points display goes on at once
        EXPECT_FALSE(Showing());
        EXPECT_EQ(Text(), "unchanged");
    }
    done = 0;
    // A null result differs from a skipped panel: not even the done event is raised.
    party->AnimatePartyPower(nullptr);
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(UI::testing::PlayedClips(sounds).empty());
}

TEST_F(PartyPowerTest, TheAnimationEventsReportVisibilityReleaseThePointsAndHideThreeSecondsAfterTheEnd) {
    party->AnimatePartyPower(Result(4, 5, true));
    party->SetIsVisible();
    party->SetIsVisible(); // raised every time, also when already visible
    EXPECT_EQ(shown, 2);
    EXPECT_TRUE(party->IsVisible());
    party->DeductPartyPower();
    EXPECT_EQ(party->Icon->transform()->childCount(), 1);
    EXPECT_EQ(UI::testing::PlayedClips(sounds).back(), "burst");
    party->ShowPoints();
    EXPECT_EQ(done, 1);
    party->PartyPowerAnimationDone();
    EXPECT_TRUE(fx.HasLine(engine::LogType::Log, "PartyPower: CheckGameStatus()"));
    // 170 frames stay just under the three seconds; the next 20 bring the total to 190, about 3.17
    // s, and cross it.
    fx.Frames(170); // 2.83 s
    EXPECT_TRUE(Showing());
    fx.Frames(20);
    EXPECT_FALSE(Showing());
    EXPECT_FALSE(party->PartyPowerAnimator->GetBool(PartyPower::kShowNoneParameter));
    party->SetIsHidden();
    EXPECT_FALSE(party->IsVisible());
}

} // namespace
