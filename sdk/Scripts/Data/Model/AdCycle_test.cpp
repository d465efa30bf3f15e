/*
 * Builds rings from stored rates, with remote configuration not ready, and checks their slots,
 * logs and stored rate. Further tests cover when a new rate causes a rebuild and how the head
 * moves, with the named generator seeded so that the random start can be repeated.
 */
#include "sdk/Scripts/Data/Model/AdCycle.h"

#include "engine/PlayerPrefs.h"
#include "engine/testing/EngineFixture.h"
#include "sdk/Scripts/General/RandomHandler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>

namespace VantorSDK::Scripts::Data::Model {
namespace {

using AdType = Integrations::Ad::AdType;

// Stops at the end of a ring shorter than count, so short rings are compared whole and long ones
// by their first slots.
std::string Letters(const AdCycle& cycle, size_t count) {
    std::string text;
    for (size_t i = 0; i < count && i < cycle.Slots().size(); ++i)
        text += (i ? "," : "") + std::string(cycle.Slots()[i] == AdType::Interstitial ? "I" : "R");
    return text;
}

class AdCycleTest : public engine::testing::EngineTest {
protected:
    void SetUp() override { fx.Boot(); }
    // A cycle started before remote configuration is ready: built from the stored rate.
    static AdCycle FromStoredRate(float rate) {
        // Has to be written before the construction, since the default constructor reads this
        // value when remote configuration isn't ready.
        engine::PlayerPrefs::SetFloat(AdCycle::kInterstitialPercentagePref, rate);
        return AdCycle();
    }
};

TEST_F(AdCycleTest, EachRateBuildsItsEvenlySpreadRing) {
    struct Case {
        float rate;
        size_t slots;
        size_t interstitials;
        const char* start; // the first slots, as written
    };
    // The rate -1 clamps to 0 and gives the same two rewarded slots. 26 percent reduces to 13/50,
    // hence 50 slots, while 33/100 can't be reduced and needs 100.
    const Case cases[] = {
        {0, 2, 0, "R,R"},          {-1, 2, 0, "R,R"},         {100, 1, 1, "I"},
        {50, 2, 1, "R,I"},         {25, 4, 1, "R,I,R,R"},     {75, 4, 3, "I,R,I,I"},
        {20, 5, 1, "R,I,R,R,R"},   {40, 5, 2, "R,I,R,I,R"},   {60, 5, 3, "I,R,I,R,I"},
        {33, 100, 33, "R,I,R,R,I,R,R"}, {26, 50, 13, "R,I,R,R,I,R,R"}, {1, 100, 1, "R,I,R,R,R,R,R"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        // Without this, the log checks below could match lines left by an earlier rate.
        fx.ClearLines();
        const AdCycle cycle = FromStoredRate(c.rate);
        ASSERT_EQ(cycle.Slots().size(), c.slots);
        EXPECT_EQ(Letters(cycle, 7), c.start);
        size_t interstitials = 0;
        for (size_t i = 0; i < c.slots; ++i) {
            // Spread evenly: after every slot the interstitials placed stay within one of their share.
            interstitials += cycle.Slots()[i] == AdType::Interstitial;
            // For 25 percent, after two slots one interstitial is placed against a share of 0.5, a
            // distance of 0.5.
            EXPECT_LE(std::fabs(static_cast<double>(interstitials) - cycle.InterstitialRate() / 100.0 * (i + 1)), 1.0) << i;
        }
        EXPECT_EQ(interstitials, c.interstitials);
        EXPECT_GE(cycle.Position(), 0);
        EXPECT_LT(cycle.Position(), static_cast<int>(c.slots));
        EXPECT_EQ(cycle.Peek(), cycle.Slots()[static_cast<size_t>(cycle.Position())]);
        // The rate it was built from is stored for the next start.
        EXPECT_EQ(engine::PlayerPrefs::GetFloat(AdCycle::kInterstitialPercentagePref), std::fmax(c.rate, 0.0f));
        const bool longCycle = c.slots > 20;
        EXPECT_EQ(fx.HasLine(engine::LogType::Error, "this seems awfully high"), longCycle);
        EXPECT_EQ(fx.HasLine(engine::LogType::Log, "AdCycle: cycle length is " + std::to_string(c.slots) + "!"), longCycle);
        // The short rings here have at most five slots, so start holds the whole ring and can be
        // compared with the logged one.
        EXPECT_EQ(fx.HasLine(engine::LogType::Log, "AdCycle: Created cycle of " + std::string(c.start)), !longCycle);
    }
    // The lines were last cleared for the final case, rate 1, and the log prints the rate as a
    // fraction: 1 / 100 = 0.01.
    EXPECT_TRUE(fx.HasLine(engine::LogType::Log, "AdCycle: creating cycle using stored rate 0.01"));
}

TEST_F(AdCycleTest, AnUnchangedRateNeverRebuildsAndAChangedOneDoes) {
    AdCycle cycle = FromStoredRate(25);
    const auto slots = cycle.Slots();
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(cycle.RegenerateIfRateChanged(25.0f));
    // At 25 the tolerance is about 0.000025, well above this difference.
    EXPECT_FALSE(cycle.RegenerateIfRateChanged(25.0f + 1e-6f)); // within the float tolerance
    EXPECT_FALSE(cycle.RegenerateIfRateChanged()); // remote configuration is not ready: nothing to compare
    EXPECT_EQ(cycle.Slots(), slots);
    EXPECT_FALSE(fx.HasLine(engine::LogType::Log, "Different rate"));

    EXPECT_TRUE(cycle.RegenerateIfRateChanged(26.0f));
    EXPECT_TRUE(fx.HasLine(engine::LogType::Log, "AdCycle: Different rate, start a new cycle!"));
    EXPECT_EQ(cycle.Slots().size(), 50u);
    EXPECT_EQ(engine::PlayerPrefs::GetFloat(AdCycle::kInterstitialPercentagePref), 26.0f);
    EXPECT_FALSE(cycle.RegenerateIfRateChanged(26.0f));
    // The first call rebuilds at 100 and returns true, the second finds 100 unchanged and returns
    // false. The whole would also be false if the first call did nothing, so the single
    // interstitial slot below confirms the rebuild.
    EXPECT_FALSE(cycle.RegenerateIfRateChanged(140.0f) && cycle.RegenerateIfRateChanged(100.0f)); // clamped to 100 once
    EXPECT_EQ(cycle.Slots(), std::vector<AdType>{AdType::Interstitial});
}

TEST_F(AdCycleTest, TheHeadWalksTheRingBothWaysFromTheNamedGeneratorsSlot) {
    // The start slot is the named generator's draw: the same seed starts at the same slot.
    Helper::RandomHandler::Replace(std::string(AdCycle::kRandomName), std::make_shared<std::mt19937>(11));
    const AdCycle first = FromStoredRate(40);
    // Seeded again because the first cycle's draw has already moved the generator on.
    Helper::RandomHandler::Replace(std::string(AdCycle::kRandomName), std::make_shared<std::mt19937>(11));
    AdCycle cycle = FromStoredRate(40);
    EXPECT_EQ(cycle.Position(), first.Position());

    const int start = cycle.Position();
    for (int step = 1; step <= 6; ++step) {
        cycle.Next();
        // 40 percent is 2/5, so the ring has five slots and the sixth step passes its end whatever
        // the start.
        EXPECT_EQ(cycle.Position(), (start + step) % 5);
        EXPECT_EQ(cycle.Peek(), cycle.Slots()[static_cast<size_t>(cycle.Position())]);
    }
    for (int step = 1; step <= 7; ++step) cycle.Back();
    // Six steps forward and seven back end one slot before the start; the added 5 keeps the value
    // from going negative when start is 0.
    EXPECT_EQ(cycle.Position(), (start + 6 - 7 + 5) % 5);
    EXPECT_TRUE(fx.HasLine(engine::LogType::Log, "AdCycle: advanced to ad #"));
    EXPECT_TRUE(fx.HasLine(engine::LogType::Log, "AdCycle: rewind to ad #"));

    // A cycle made from a rate alone is empty until regenerated: its head is rewarded and stays put.
    AdCycle empty(250.0f);
    // The share is clamped even though no slots are built from it.
    EXPECT_EQ(empty.InterstitialRate(), 100.0f);
    EXPECT_TRUE(empty.Slots().empty());
    EXPECT_EQ(empty.Peek(), AdType::Rewarded);
    empty.Next();
    empty.Back();
    EXPECT_EQ(empty.Position(), 0);
    EXPECT_EQ(empty.Peek(), AdType::Rewarded);
}

} // namespace
} // namespace VantorSDK::Scripts::Data::Model
