#pragma once
// The icons an item is known by outside the board: its look in the editor's previews, the first one
// standing for the item. A target matched by template counts a destroyed item whose first icon is the
// target widget's icon, whatever sprite the item showed as it went.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/rendering/Sprite.h"
#include "runtime/TypeName.h"

#include <vector>

namespace Tessary::Scripts::Items {

class IconEditor : public engine::Component {
public:
    std::vector<engine::Ref<engine::Sprite>> icons;

    // Null without icons.
    engine::Sprite* FirstIcon() const { return icons.empty() ? nullptr : icons.front().Get(); }
};

} // namespace Tessary::Scripts::Items

RT_TYPE_NAME(Tessary::Scripts::Items::IconEditor, "Tessary.Scripts.Items.IconEditor")
