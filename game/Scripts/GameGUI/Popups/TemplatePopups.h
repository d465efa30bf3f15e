#pragma once
// Popups of the game template that this game's flow never opens (it enters and leaves levels through
// the SDK's dashboard): the coin shop, the life shop and the reward popup.
#include "engine/Ref.h"
#include "engine/ui/TextLabel.h"
#include "game/Scripts/GameGUI/Popups/Popup.h"
#include "game/Scripts/Settings/ShopSettings.h"
#include "runtime/TypeName.h"

#include <string>
#include <vector>

namespace Tessary::Scripts::GameGUI {

// The coin packs of "Settings/ShopSettings", largest first; a rewarded advert adds the game settings'
// coinsReward coins.
class ShopPopup : public Popup {
public:
    std::vector<Settings::CoinsProduct> products;

    void OnRewarded();
    void Awake() override;
};

// A refill of lives (up to the settings' CapOfLife, the preference "life") for refillLifeCost coins or
// by a rewarded advert; a failed purchase leaves the popup open.
class LifeShop : public Popup {
public:
    void BuyLife();
    void OnRewarded();

private:
    void Refill();
};

// Shows a daily or wheel reward: its name and amount.
class RewardPopup : public Popup {
public:
    engine::Ref<engine::TextLabel> rewardName;
    engine::Ref<engine::TextLabel> rewardAmount;

    void SetReward(const std::string& name, int amount);
};

} // namespace Tessary::Scripts::GameGUI

RT_TYPE_NAME(Tessary::Scripts::GameGUI::ShopPopup, "Tessary.Scripts.GameGUI.ShopPopup")
RT_TYPE_NAME(Tessary::Scripts::GameGUI::LifeShop, "Tessary.Scripts.GameGUI.LifeShop")
RT_TYPE_NAME(Tessary::Scripts::GameGUI::RewardPopup, "Tessary.Scripts.GameGUI.RewardPopup")
