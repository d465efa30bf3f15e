#pragma once
// Sorts the renderers below its object as one unit, on its own sorting layer and order.
#include "engine/Component.h"
#include "engine/rendering/SortingLayer.h"

#include <string>

namespace engine {

class SortingGroup : public Component {
public:
    int sortingLayerID() const { return _layerId; }
    // An id that is no sorting layer falls back to "Default" (0).
    void SetSortingLayerID(int id) { _layerId = SortingLayer::IsValid(id) ? id : 0; }
    std::string sortingLayerName() const { return SortingLayer::IDToName(_layerId); }
    // A name that is no sorting layer selects "Default".
    void SetSortingLayerName(std::string_view name) { _layerId = SortingLayer::NameToID(name); }
    int sortingOrder() const { return _order; }
    void SetSortingOrder(int order) { _order = order; }

private:
    int _layerId = 0;
    int _order = 0;
};

} // namespace engine
