#pragma once
// A level's score thresholds for one, two and three stars.
#include <vector>

namespace Tessary::Scripts::LevelHandle {

class StarsArray {
public:
    std::vector<int> values{100, 200, 300};

    // The number of thresholds at or below the score (thresholds are inclusive).
    int GetEarnedStars(int score) const;
};

} // namespace Tessary::Scripts::LevelHandle
