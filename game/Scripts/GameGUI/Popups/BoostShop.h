#pragma once
// The booster shop: shows one booster type's icon, price, description and name, and sells a pack of it
// for coins.
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "engine/ui/TextLabel.h"
#include "game/Scripts/GameGUI/Popups/Popup.h"
#include "game/Scripts/Gameplay/Boosts/BoostSettings.h"
#include "runtime/TypeName.h"

namespace Tessary::Scripts::GameGUI {

class BoostShop : public Popup {
public:
    engine::Ref<engine::Transform> iconTransform;
    engine::Ref<engine::TextLabel> cost;
    engine::Ref<engine::TextLabel> boostDescription;
    engine::Ref<engine::TextLabel> title;
    Boosts::BoostParameters parameters;

    // Shows a copy of the icon (scale 1) under iconTransform, the cost, the description and the type's
    // name as the title.
    void SetBoost(const Boosts::BoostParameters& boost, engine::Transform* icon);
    // Charges the cost through the game manager; on success purchasingAmount is added to the stored
    // count, the store is saved and the shop hides. A failed purchase leaves everything as it was.
    void BuyBoost();
};

} // namespace Tessary::Scripts::GameGUI

RT_TYPE_NAME(Tessary::Scripts::GameGUI::BoostShop, "Tessary.Scripts.GameGUI.BoostShop")
