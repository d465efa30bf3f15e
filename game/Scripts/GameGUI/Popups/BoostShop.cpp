#include "game/Scripts/GameGUI/Popups/BoostShop.h"

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "game/Scripts/Gameplay/LevelHandle/GameManager.h"

namespace Tessary::Scripts::GameGUI {

void BoostShop::SetBoost(const Boosts::BoostParameters& boost, engine::Transform* icon) {
    parameters = boost;
    if (iconTransform && icon) {
        // The earlier booster's copy goes; the new one shows the icon's picture at scale 1.
        for (int i = iconTransform->childCount() - 1; i >= 0; --i)
            engine::Object::Destroy(iconTransform->GetChild(i)->gameObject());
        auto* copy = engine::GameObject::CreateUI(icon->gameObject()->name(), iconTransform.Get());
        auto* image = copy->AddComponent<engine::Image>();
        if (auto* original = icon->GetComponent<engine::Image>()) image->SetSprite(original->sprite());
        copy->transform()->SetLocalScale(engine::Vector3::one());
    }
    if (cost) cost->SetText(std::to_string(boost.cost));
    if (boostDescription) boostDescription->SetText(boost.description);
    if (title) title->SetText(rt::EnumToString(boost.boostType));
}

void BoostShop::BuyBoost() {
    auto* gameManager = GameManager::Instance();
    if (!gameManager || !gameManager->Purchasing(parameters.cost)) return;
    const std::string key = rt::EnumToString(parameters.boostType);
    // Buying adds to the stock: setting it to the pack's size would lower a larger stock.
    engine::PlayerPrefs::SetInt(key, engine::PlayerPrefs::GetInt(key, 0) + parameters.purchasingAmount);
    engine::PlayerPrefs::Save();
    Hide();
}

} // namespace Tessary::Scripts::GameGUI
