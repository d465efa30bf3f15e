// The game's typed assets (levels and the settings records): any file loads as its class, within the
// ranges the game reads, or gives null. The first byte chooses the asset, the rest is its file.
#include "FuzzEngine.h"
#include "engine/Resources.h"
#include "game/Scripts/GameGUI/Popups/Tutorials/TutorialSettings.h"
#include "game/Scripts/Gameplay/Boosts/BoostSettings.h"
#include "game/Scripts/Gameplay/LevelHandle/Level.h"
#include "game/Scripts/Gameplay/Pool/PoolerScriptable.h"
#include "game/Scripts/Settings/BonusMatchesSettings.h"
#include "game/Scripts/Settings/KVGameSettings.h"

#include <memory>

namespace {

using namespace Tessary::Scripts;
using LevelHandle::Level;

// Writes the text under the scratch Resources folder with ".json" added, then loads it by the path
// without the extension. Null is an accepted answer; an asset that does load is unloaded before
// the return.
template <class T>
void LoadAs(const std::string& path, const std::string& text) {
    fuzz::WriteFile(fuzz::ScratchFolder() / "Resources" / (path + ".json"), text);
    auto* asset = engine::Resources::Load<T>(path);
    if (!asset) return;
    // Compiled for Level only, because the checks inside name members that the other asset types
    // need not have.
    if constexpr (std::is_same_v<T, Level>) {
        fuzz::Require(asset->size.x >= 1 && asset->size.y >= 1 && asset->size.x <= Level::kLargestBoardColumns &&
                          asset->size.y <= Level::kLargestBoardRows,
                      "a level's board is within the largest");
        // Both sides are widened before the multiplication, so the product is formed in size_t and
        // not in int. A board of 3 by 4 needs exactly 12 records.
        fuzz::Require(asset->Blocks.size() == static_cast<size_t>(asset->size.x) * static_cast<size_t>(asset->size.y),
                      "a level has one cell record per cell");
        fuzz::Require(asset->moves >= 1 && asset->moves <= Level::kMaxMoves, "a level's moves are within range");
        // With colorsMin at least 0 and strictly below colors, a level has at least one colour: 0
        // and 1 pass, 3 and 3 do not.
        fuzz::Require(asset->colorsMin >= 0 && asset->colorsMin < asset->colors && asset->colors <= Level::kColors,
                      "a level's colours are within the game's");
    }
    engine::Resources::UnloadAsset(asset);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    fuzz::BootedEngine();
    // Must come before the first byte is read and before size - 1, which would wrap round to a
    // huge length for an empty input.
    if (size == 0) return 0;
    const std::string text = fuzz::Text(data + 1, size - 1);
    // The remainder maps every byte to an asset: 13 gives 1, the KVGameSettings case, and 5 or 11
    // go to the default.
    switch (data[0] % 6) {
    case 0: LoadAs<Level>(Level::PathFor(1), text); break;
    case 1: LoadAs<Settings::KVGameSettings>(Settings::KVGameSettings::kPath, text); break;
    case 2: LoadAs<Pool::PoolerScriptable>(Pool::PoolerScriptable::kPath, text); break;
    case 3: LoadAs<Settings::BonusMatchesSettings>(Settings::BonusMatchesSettings::kPath, text); break;
    case 4: LoadAs<Boosts::BoostSettings>(Boosts::BoostSettings::kPath, text); break;
    default: LoadAs<GameGUI::TutorialSettings>(GameGUI::TutorialSettings::kPath, text); break;
    }
    return 0;
}
