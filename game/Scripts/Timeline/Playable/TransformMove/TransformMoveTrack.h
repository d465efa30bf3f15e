#pragma once
// A timeline track that moves one transform: each of its clips carries the bound transform's local
// position from a start by a displacement over the clip's stretch (start + travel × progress), and holds
// it at the end once the clip is over. Bound to a timeline player, every clip becomes one of the player's
// clips, so the moves follow its time, its order and its stops.
//
//   TransformMoveTrack track(head->transform());
//   track.AddMove({0, 0.5, {0, 0, 0}, {0, 13, 0}});
//   track.BindTo(*timeline);
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Transform.h"

#include <vector>

namespace engine {
class TimelinePlayer;
}

namespace Tessary::Scripts::Timeline {

class TransformMoveTrack {
public:
    struct Move {
        double start = 0;
        double duration = 1;
        engine::Vector3 from;
        engine::Vector3 travel;
    };

    explicit TransformMoveTrack(engine::Transform* bound) : _bound(bound) {}

    // A start below 0 or a duration not above 0 raises ArgumentOutOfRangeException (when bound, as the
    // player's clips do).
    void AddMove(Move move) { _moves.push_back(move); }
    const std::vector<Move>& moves() const { return _moves; }
    // Adds every move to the player as a clip of its own; a transform destroyed meanwhile is left alone.
    void BindTo(engine::TimelinePlayer& player) const;
    // Where a move puts the transform at the given progress (0 to 1).
    static engine::Vector3 PositionAt(const Move& move, double progress);

private:
    engine::Ref<engine::Transform> _bound;
    std::vector<Move> _moves;
};

} // namespace Tessary::Scripts::Timeline
