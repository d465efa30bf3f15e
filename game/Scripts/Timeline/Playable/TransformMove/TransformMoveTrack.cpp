/*
 * Turns each stored move into one player clip whose callback writes the bound transform's local
 * position from the clip's progress.
 */
#include "game/Scripts/Timeline/Playable/TransformMove/TransformMoveTrack.h"

#include "engine/TimelinePlayer.h"

namespace Tessary::Scripts::Timeline {

engine::Vector3 TransformMoveTrack::PositionAt(const Move& move, double progress) {
    const auto p = static_cast<float>(progress);
    return move.from + engine::Vector3{move.travel.x * p, move.travel.y * p, move.travel.z * p};
}

void TransformMoveTrack::BindTo(engine::TimelinePlayer& player) const {
    // The callback holds its own copies of the reference and the move, so it needs nothing from
    // this track later.
    for (const Move& move : _moves)
        player.AddClip({move.start, move.duration, {}, [bound = _bound, move](double, double progress) {
                            if (engine::Transform* transform = bound.Get()) transform->SetLocalPosition(PositionAt(move, progress));
                        }});
}

} // namespace Tessary::Scripts::Timeline
