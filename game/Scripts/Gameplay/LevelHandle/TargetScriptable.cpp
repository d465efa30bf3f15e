/*
 * Fills a target kind from its JSON record, resolving sprite ids through the sprite catalog. Both
 * sprite lists and the prefab are read before the last step, which may replace one list with the
 * other.
 */
#include "game/Scripts/Gameplay/LevelHandle/TargetScriptable.h"

#include "engine/rendering/SpriteCatalog.h"
#include "game/Scripts/Utils/JsonRead.h"

namespace Tessary::Scripts::LevelHandle {

void TargetScriptable::Deserialize(const nlohmann::json& data) {
    Utils::JsonRead read(data, "TargetScriptable");
    read.Bool("showInEditor", showInEditor);
    int act = static_cast<int>(action);
    read.Int("action", act);
    // Checked while still an int, because the cast below would accept a number outside the enum.
    if (act < 0 || act > 2) read.Fail("action", "0 (Spread), 1 (ReachBottom) or 2 (Destroy)");
    action = static_cast<TargetActions>(act);
    read.Bool("countFromField", countFromField);
    // Keeps the entries in the order of the JSON array, which matters because the counter icon is
    // expected last.
    auto readList = [&read](const char* key) {
        Spritelist sprites;
        for (const auto& entry : read.Array(key)) {
            Utils::JsonRead sprite(entry, "TargetScriptable sprite");
            std::string id;
            sprite.String("icon", id);
            SpriteObject object;
            object.icon = engine::SpriteCatalog::Get(id);
            sprite.Bool("uiSprite", object.uiSprite);
            sprite.Int("count", object.count);
            sprites.push_back(std::move(object));
        }
        return sprites;
    };
    targetSprites = readList("targetSprites");
    prefabTexture = readList("prefabTexture");
    read.Template("prefab", prefab);
    // A goal matched by template shows and counts the template's icons.
    if (prefab && !prefabTexture.empty()) targetSprites = prefabTexture;
}

} // namespace Tessary::Scripts::LevelHandle
