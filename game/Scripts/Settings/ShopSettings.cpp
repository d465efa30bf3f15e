/*
 * Rebuilds the list of coin packs from the asset's JSON, keeping the order of the entries.
 */
#include "game/Scripts/Settings/ShopSettings.h"

#include "game/Scripts/Utils/JsonRead.h"

namespace Tessary::Scripts::Settings {

void ShopSettings::Deserialize(const nlohmann::json& data) {
    Utils::JsonRead read(data, "ShopSettings");
    std::vector<CoinsProduct> products;
    for (const auto& entry : read.Array("coinsProducts")) {
        Utils::JsonRead row(entry, "ShopSettings product");
        CoinsProduct product;
        row.Int("count", product.count);
        row.Float("price", product.price);
        products.push_back(product);
    }
    // The packs are swapped in after the last row is read, so a second read replaces the old list
    // and does not add to it.
    coinsProducts = std::move(products);
}

} // namespace Tessary::Scripts::Settings
