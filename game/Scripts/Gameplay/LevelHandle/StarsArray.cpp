/*
 * Counts the thresholds a score reaches: with 100, 200 and 300, a score of 200 gives 2.
 */
#include "game/Scripts/Gameplay/LevelHandle/StarsArray.h"

namespace Tessary::Scripts::LevelHandle {

int StarsArray::GetEarnedStars(int score) const {
    int stars = 0;
    for (int threshold : values)
        if (threshold <= score) ++stars;
    return stars;
}

} // namespace Tessary::Scripts::LevelHandle
