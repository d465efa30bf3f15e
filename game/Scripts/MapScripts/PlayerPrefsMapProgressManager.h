#pragma once
// The puzzle's progress store: stars and score of each won level, and the highest level won, in the
// preference store ("Level.007.StarsCount", "Level.007.Score", "LastLevel"; the level has at least three
// digits, zero-padded). Written when a level is won; saved at once.
#include "runtime/TypeName.h"

#include <string>

namespace Tessary::Scripts {

class PlayerPrefsMapProgressManager {
public:
    static constexpr const char* kLastLevel = "LastLevel";
    static std::string StarsKey(int level);
    static std::string ScoreKey(int level);

    // The level being played; read while 0 it is taken from the displayed level's real level.
    int CurrentLevel();
    void SetCurrentLevel(int level) { currentLevel = level; }

    // The level's stars and score; "LastLevel" becomes the level when the first level without stars
    // (searched upward from the cached counter) is below it.
    void SaveLevelStarsCount(int level, int stars, int score);
    // The same without the score.
    void SaveLevelStarsCount(int level, int starsCount);
    // The stored stars of the level, 0 when never won; level 0 always reads 1.
    int LoadLevelStarsCount(int level) const;
    // The first level without stars at or above the cached counter, which it then keeps.
    int GetLastLevel();
    void ClearLevelProgress(int level);
    // 3 stars for levels 1 to 999.
    void OpenAllLevels();
    // Draws a level in [10, the authored level count] and keeps it.
    int RandomLevel();

    int currentLevel = 0;
    int tempsaveCounter = 0;
    int randomLevel = 0;
};

} // namespace Tessary::Scripts

RT_TYPE_NAME(Tessary::Scripts::PlayerPrefsMapProgressManager, "Tessary.Scripts.PlayerPrefsMapProgressManager")
