#pragma once
// A target kind (an asset under "Targets/"): what a goal counts and how it is shown. Its sprite list
// names the board icons first and the counter icon (a uiSprite) last.
#include "engine/Prefab.h"
#include "engine/Ref.h"
#include "engine/ScriptableObject.h"
#include "engine/rendering/Sprite.h"
#include "runtime/TypeName.h"

#include <vector>

namespace Tessary::Scripts::LevelHandle {

enum class TargetActions { Spread = 0, ReachBottom = 1, Destroy = 2 };

struct SpriteObject {
    engine::Ref<engine::Sprite> icon;
    bool uiSprite = false;
    int count = 0;
};
using Spritelist = std::vector<SpriteObject>;

class TargetScriptable : public engine::ScriptableObject {
public:
    bool showInEditor = false;
    TargetActions action = TargetActions::Destroy;
    // The count is what is left on the board rather than the level's number.
    bool countFromField = false;
    Spritelist targetSprites;
    // The display object of the goal; also what a goal is matched against by name.
    engine::Prefab prefab;
    // The template's icons; with a template, the sprite list is made from them.
    Spritelist prefabTexture;

    // Sprites are given by their ids.
    void Deserialize(const nlohmann::json& data) override;
};

} // namespace Tessary::Scripts::LevelHandle

RT_TYPE_NAME(Tessary::Scripts::LevelHandle::TargetScriptable, "Tessary.Scripts.LevelHandle.TargetScriptable")
