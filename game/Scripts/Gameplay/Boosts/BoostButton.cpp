#include "game/Scripts/Gameplay/Boosts/BoostButton.h"

#include "engine/PlayerPrefs.h"
#include "game/Scripts/Gameplay/LevelHandle/GameManager.h"

namespace Tessary::Scripts::Boosts {

void BoostButton::SetCount(int value) {
    count = value;
    engine::PlayerPrefs::SetInt(rt::EnumToString(boostType), count);
    engine::PlayerPrefs::Save();
}

void BoostButton::Unselect() {
    selected = false;
    if (auto* gameManager = GameManager::Instance()) {
        gameManager->boostTypes.clear();
        gameManager->boostTypesGame.clear();
    }
}

} // namespace Tessary::Scripts::Boosts
