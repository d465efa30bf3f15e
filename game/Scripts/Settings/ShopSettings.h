#pragma once
// The game template's coin shop (asset "Settings/ShopSettings"): the coin packs on sale. This game's
// flow has no shop; the template's shop popup reads it.
#include "engine/ScriptableObject.h"
#include "runtime/TypeName.h"

#include <vector>

namespace Tessary::Scripts::Settings {

struct CoinsProduct {
    int count = 0;     // coins in the pack
    float price = 0;   // its price in the store's currency
};

class ShopSettings : public engine::ScriptableObject {
public:
    static constexpr const char* kPath = "Settings/ShopSettings";

    std::vector<CoinsProduct> coinsProducts;

    void Deserialize(const nlohmann::json& data) override;
};

} // namespace Tessary::Scripts::Settings

RT_TYPE_NAME(Tessary::Scripts::Settings::ShopSettings, "Tessary.Scripts.Settings.ShopSettings")
