/*
 * Tests tracking with real targets: it creates, disables, stops and destroys them, then asks the
 * shared list, or a tracker of its own, which one comes first. A query drops the null entries it
 * meets at the front, so asking is itself a step that can change the list.
 */
#include "sdk/Scripts/UI/TargetTracking/TargetList.h"

#include "engine/GameObject.h"
#include "engine/testing/EngineFixture.h"
#include "sdk/Scripts/UI/TargetTracking/StreakCoinTarget.h"
#include "sdk/Scripts/UI/TargetTracking/VantorCoinTarget.h"

#include <gtest/gtest.h>

using namespace VantorSDK::Scripts::UI::TargetTracking;
using engine::GameObject;

namespace {

class TargetListTest : public engine::testing::EngineTest {
protected:
    void SetUp() override { fx.Boot(); }

    template <class T>
    static T* Target(const char* name, int order, bool onlyWhenActive) {
        auto* go = GameObject::Create(name);
        go->SetActive(false); // editor fields in place before it is enabled
        auto* target = go->AddComponent<T>();
        target->order = order;
        target->trackOnlyWhenActive = onlyWhenActive;
        // Enabling runs StartTracking, which copies order into the list entry; changing the field
        // afterwards would not move the target.
        go->SetActive(true);
        return target;
    }
    static VantorCoinTarget* Points() {
        VantorCoinTarget* found = nullptr;
        // The bool result can be ignored, since found stays null when there is no target.
        TargetList::GetTargetVantorPointCoin(found);
        return found;
    }
};

// Orders 5 and 0 make "first" the answer although it was added second. In the case {true, false}
// disabling it unlists it and "late" answers; in {false, true} it remains the answer until
// StopTracking.
TEST_F(TargetListTest, TheLowestOrderWinsAndTargetsLeaveAsTheirTrackingSays) {
    struct Case {
        bool onlyWhenActive;
        bool stillListedWhenDisabled;
    };
    for (const Case c : {Case{true, false}, Case{false, true}}) {
        auto* late = Target<VantorCoinTarget>("late", 5, c.onlyWhenActive);
        auto* first = Target<VantorCoinTarget>("first", 0, c.onlyWhenActive);
        EXPECT_EQ(Points(), first);
        first->gameObject()->SetActive(false);
        EXPECT_EQ(Points(), c.stillListedWhenDisabled ? first : late) << c.onlyWhenActive;
        // In the first case OnDisable has already cleared the tracked flag and this call does
        // nothing; in the second it makes the removal.
        first->StopTracking();
        EXPECT_EQ(Points(), late);
        engine::Object::DestroyImmediate(late->gameObject()); // destroyed: removed
        engine::Object::DestroyImmediate(first->gameObject());
        EXPECT_EQ(Points(), nullptr);
    }
    StreakCoinTarget* streak = nullptr;
    EXPECT_FALSE(TargetList::GetTargetStreakCoin(streak));
    auto* counter = Target<StreakCoinTarget>("streak", 2, true);
    EXPECT_TRUE(TargetList::GetTargetStreakCoin(streak));
    EXPECT_EQ(streak, counter);
}

TEST_F(TargetListTest, OneRemovalTakesEveryCopyAndNullEntriesAreDroppedWithTheirLine) {
    auto* twice = Target<VantorCoinTarget>("twice", 1, false);
    // A direct call goes around the tracked flag, which would have stopped a second entry from
    // StartTracking.
    TargetList::AddVantorPointCoinTarget(twice, 1); // held twice
    EXPECT_EQ(TargetList::Instance()->VantorPointCoinTargets().Count(), 2u);
    TargetList::RemoveVantorPointCoinTarget(twice);
    EXPECT_EQ(TargetList::Instance()->VantorPointCoinTargets().Count(), 0u);
    EXPECT_EQ(Points(), nullptr);

    // Registered behind its tracking's back, then destroyed: a null entry the next query drops.
    auto* stray = Target<VantorCoinTarget>("stray", 0, true);
    stray->StopTracking();
    TargetList::AddVantorPointCoinTarget(stray, 0);
    auto* kept = Target<VantorCoinTarget>("kept", 3, true);
    // After StopTracking the target counts as untracked, so its OnDestroy leaves the direct entry
    // behind. Order 0 puts that entry ahead of "kept" with order 3, so the next query meets it
    // first.
    engine::Object::DestroyImmediate(stray->gameObject());
    EXPECT_EQ(Points(), kept);
    EXPECT_EQ(fx.CountLines(engine::LogType::Error), 1u);
    EXPECT_TRUE(fx.HasLine(engine::LogType::Error,
                           "a null entry was found in the VantorPointCoinTarget target list. Make sure these are being "
                           "removed properly."));
    EXPECT_EQ(Points(), kept); // dropped: reported once
    EXPECT_EQ(fx.CountLines(engine::LogType::Error), 1u);
}

TEST_F(TargetListTest, NoTargetOnceTheApplicationHasStoppedPlaying) {
    // A tracker outside the singleton shows that the playing check alone turns the answer to
    // false: the target is still listed after Quit.
    TargetTracker<VantorCoinTarget> tracker("VantorPointCoinTarget");
    auto* target = Target<VantorCoinTarget>("counter", 0, false);
    tracker.Add(target, 0);
    VantorCoinTarget* found = nullptr;
    EXPECT_TRUE(tracker.Get(found));
    fx.Quit();
    EXPECT_FALSE(tracker.Get(found));
    EXPECT_EQ(found, nullptr);
    // Removals after the list has shut down do nothing.
    TargetList::RemoveVantorPointCoinTarget(target);
}

} // namespace
