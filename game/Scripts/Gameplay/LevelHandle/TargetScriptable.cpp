#include "game/Scripts/Gameplay/LevelHandle/TargetScriptable.h"

#include "engine/rendering/SpriteCatalog.h"
#include "game/Scripts/Utils/JsonRead.h"

namespace Tessary::Scripts::LevelHandle {

void TargetScriptable::Deserialize(const nlohmann::json& data) {
    Utils::JsonRead read(data, "TargetScriptable");
    read.Bool("showInEditor", showInEditor);
    int act = static_cast<int>(action);
    read.Int("action", act);
    if (act < 0 || act > 2) read.Fail("action", "0 (Spread), 1 (ReachBottom) or 2 (Destroy)");
    action = static_cast<TargetActions>(act);
    read.Bool("countFromField", countFromField);
    Spritelist sprites;
    for (const auto& entry : read.Array("targetSprites")) {
        Utils::JsonRead sprite(entry, "TargetScriptable sprite");
        std::string id;
        sprite.String("icon", id);
        SpriteObject object;
        object.icon = engine::SpriteCatalog::Get(id);
        sprite.Bool("uiSprite", object.uiSprite);
        sprite.Int("count", object.count);
        sprites.push_back(std::move(object));
    }
    targetSprites = std::move(sprites);
    read.Template("prefab", prefab);
}

} // namespace Tessary::Scripts::LevelHandle
