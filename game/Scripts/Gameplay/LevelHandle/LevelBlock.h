#pragma once
// One cell of a level record: what the editor placed there.
#include "engine/Math.h"
#include "engine/Prefab.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace Tessary::Scripts::LevelHandle {

// None: no square; Square: an empty playable square; Item: a placed item; Overlap: an overlay over the
// cell's item.
enum class BlocksTypes { None = 0, Square = 1, Item = 2, Overlap = 3 };

enum class EditorIconTypes { None = 0, Layered = 1, Rotatable = 2 };

// An editor preview layer: a texture (by id) placed over the block's icon.
struct TexPos {
    std::string texture;
    engine::Vector2 pos;
    engine::Vector2 scale{1, 1};
    float rotation = 0;
};

class LevelBlock {
public:
    BlocksTypes type = BlocksTypes::None;
    // The item or overlay to place (a template by its resource path, e.g. "Blocks/Item").
    engine::Prefab block;
    int color = 0;
    // The editor's preview texture (by id).
    std::string icon;
    // Layers of a layered block.
    int layer = 0;
    // The overlay placed over the item.
    engine::Prefab overlapBlockObject;
    std::vector<TexPos> layers;
    engine::Vector2Int size{1, 1};
    EditorIconTypes secondClick = EditorIconTypes::None;
    // Place the item turned by -90 degrees.
    bool rotate = false;

    // The editor's steps on a record.
    void ChangeLayer();
    void Rotate() { rotate = !rotate; }
    // A copy with layer 0.
    LevelBlock Clone() const;

    // Raises FormatException naming the cell for values of the wrong kind.
    static LevelBlock FromJson(const nlohmann::json& data, const std::string& owner);
};

} // namespace Tessary::Scripts::LevelHandle
