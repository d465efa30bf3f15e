/*
 * Turns one cell's JSON into a LevelBlock, reading field by field through a JsonRead that carries
 * the owner's name, and holds the editor's layer step and copy.
 */
#include "game/Scripts/Gameplay/LevelHandle/LevelBlock.h"

#include "game/Scripts/Utils/JsonRead.h"

namespace Tessary::Scripts::LevelHandle {

// The two extra steps keep the divisor above zero: with no layers the value alternates 0, 1; with
// three it runs 0 to 4, then wraps to 0.
void LevelBlock::ChangeLayer() { layer = (layer + 1) % (static_cast<int>(layers.size()) + 2); }

LevelBlock LevelBlock::Clone() const {
    LevelBlock copy = *this;
    copy.layer = 0;
    return copy;
}

LevelBlock LevelBlock::FromJson(const nlohmann::json& data, const std::string& owner) {
    Utils::JsonRead read(data, owner);
    LevelBlock block;
    int type = 0;
    read.Int("type", type);
    // Tested while still an int, because the cast below would accept a number that has no
    // enumerator, such as 4.
    if (type < 0 || type > 3) read.Fail("type", "0 (None), 1 (Square), 2 (Item) or 3 (Overlap)");
    block.type = static_cast<BlocksTypes>(type);
    read.Template("block", block.block);
    read.Int("color", block.color);
    read.String("icon", block.icon);
    read.Int("layer", block.layer);
    read.Template("overlapBlockObject", block.overlapBlockObject);
    for (const auto& entry : read.Array("layers")) {
        // Every entry shares this owner text, so it doesn't tell which layer is meant.
        Utils::JsonRead layer(entry, owner + " layer");
        TexPos tex;
        layer.String("texture", tex.texture);
        layer.Floats2("pos", tex.pos);
        layer.Floats2("scale", tex.scale);
        layer.Float("rotation", tex.rotation);
        block.layers.push_back(std::move(tex));
    }
    read.Ints2("size", block.size);
    int second = 0;
    read.Int("secondClick", second);
    if (second < 0 || second > 2) read.Fail("secondClick", "0 (None), 1 (Layered) or 2 (Rotatable)");
    block.secondClick = static_cast<EditorIconTypes>(second);
    read.Bool("rotate", block.rotate);
    return block;
}

} // namespace Tessary::Scripts::LevelHandle
