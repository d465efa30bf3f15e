/*
 * Keeps coins and lives in the player preferences and takes prices, rewards and limits from the
 * settings assets. Each write of a preference is followed at once by Save. LifeShop's purchase and
 * its rewarded path meet in Refill, which also closes the popup, so the two cannot differ in what
 * they grant.
 */
#include "game/Scripts/GameGUI/Popups/TemplatePopups.h"

#include "engine/Console.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "game/Scripts/Gameplay/LevelHandle/GameManager.h"
#include "game/Scripts/Settings/KVGameSettings.h"

#include <algorithm>

namespace Tessary::Scripts::GameGUI {

namespace {
Settings::KVGameSettings* GameSettings() {
    return engine::Resources::Load<Settings::KVGameSettings>(Settings::KVGameSettings::kPath);
}
} // namespace

void ShopPopup::Awake() {
    Popup::Awake();
    auto* settings = engine::Resources::Load<Settings::ShopSettings>(Settings::ShopSettings::kPath);
    products = settings ? settings->coinsProducts : std::vector<Settings::CoinsProduct>{};
    // Sorts this popup's own copy, so the settings keep their order; packs with equal counts stay
    // in the order the settings list them.
    std::stable_sort(products.begin(), products.end(), [](const auto& a, const auto& b) { return a.count > b.count; });
}

void ShopPopup::OnRewarded() {
    auto* settings = GameSettings();
    const int reward = settings ? settings->coinsReward : 0;
    engine::PlayerPrefs::SetInt(GameManager::kCoins, engine::PlayerPrefs::GetInt(GameManager::kCoins, 0) + reward);
    engine::PlayerPrefs::Save();
}

void LifeShop::BuyLife() {
    auto* settings = GameSettings();
    auto* gameManager = GameManager::Instance();
    // Purchasing stands last in the chain, so no purchase is tried unless both the price and the
    // manager are there.
    if (!settings || !gameManager || !gameManager->Purchasing(settings->refillLifeCost)) {
        engine::Console::Log("LifeShop: not enough coins for the lives");
        return;
    }
    Refill();
}

void LifeShop::OnRewarded() { Refill(); }

void LifeShop::Refill() {
    auto* settings = GameSettings();
    // Sets the count to the cap instead of adding to it.
    engine::PlayerPrefs::SetInt(GameManager::kLife, settings ? settings->CapOfLife : 0);
    engine::PlayerPrefs::Save();
    Hide();
}

void RewardPopup::SetReward(const std::string& name, int amount) {
    if (rewardName) rewardName->SetText(name);
    if (rewardAmount) rewardAmount->SetText("x" + std::to_string(amount));
}

} // namespace Tessary::Scripts::GameGUI
