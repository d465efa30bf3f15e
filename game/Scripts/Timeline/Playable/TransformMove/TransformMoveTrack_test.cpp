#include "game/Scripts/Timeline/Playable/TransformMove/TransformMoveTrack.h"

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/TimelinePlayer.h"
#include "engine/testing/EngineFixture.h"
#include "runtime/Exceptions.h"

#include <gtest/gtest.h>

using Tessary::Scripts::Timeline::TransformMoveTrack;

namespace {

// A step that adds up exactly in binary.
constexpr double kStep = 0.125;

// Two moves of one transform, a pause between them: each carries the position by its travel over its own
// stretch and holds it at its end; the second starts from its own start.
TEST(TransformMoveTrackTest, ItsMovesCarryTheTransformOverTheirStretchesOnThePlayersTime) {
    engine::testing::EngineFixture fx;
    fx.Boot();
    auto* go = engine::GameObject::Create("effect");
    auto* timeline = go->AddComponent<engine::TimelinePlayer>();
    auto* head = engine::GameObject::Create("head", go->transform())->transform();
    TransformMoveTrack track(head);
    track.AddMove({0, 0.5, {1, 2, 0}, {4, 0, 0}});
    track.AddMove({0.75, 0.25, {0, 0, 0}, {0, -8, 2}});
    track.BindTo(*timeline);
    ASSERT_EQ(timeline->clipCount(), 2);
    // Frame by frame at 0.125 s: the first move at a quarter, half, three quarters, its end; held
    // through the pause; the second move at its start, half way, then its end (the timeline stops there).
    const engine::Vector3 expected[] = {{2, 2, 0}, {3, 2, 0}, {4, 2, 0}, {5, 2, 0},
                                        {5, 2, 0}, {0, 0, 0}, {0, -4, 1}, {0, -8, 2}};
    for (const engine::Vector3& at : expected) {
        fx.Frame(kStep);
        EXPECT_TRUE(head->localPosition() == at) << head->localPosition().ToString() << " at " << at.ToString();
    }
    EXPECT_FALSE(timeline->playing());

    // A transform destroyed before the play is left alone; a move the player refuses is refused on binding.
    auto* gone = engine::GameObject::Create("gone", go->transform());
    TransformMoveTrack lost(gone->transform());
    lost.AddMove({0, 0.25, {}, {1, 0, 0}});
    lost.BindTo(*timeline);
    engine::Object::DestroyImmediate(gone);
    timeline->Play();
    fx.Frame(kStep);
    fx.Frame(kStep);
    EXPECT_TRUE(head->localPosition() == engine::Vector3(3, 2, 0)) << "the replay moves the head again";
    TransformMoveTrack bad(head);
    bad.AddMove({-1, 0.25, {}, {}});
    EXPECT_THROW(bad.BindTo(*timeline), rt::ArgumentOutOfRangeException);
}

} // namespace
