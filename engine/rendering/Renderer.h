#pragma once
// The base of components that draw in the world: a sorting layer and order, and a material. The shared
// material is the asset as assigned; material() hands out this renderer's own copy, made on first use
// (named "<name> (Instance)"), which then is the shared material too, as on the device.
#include "engine/Component.h"
#include "engine/rendering/Material.h"

#include <string>

namespace engine {

class Renderer : public Component {
public:
    int sortingLayerID() const { return _sortingLayerId; }
    // An id that is no sorting layer falls back to "Default" (0).
    void SetSortingLayerID(int id);
    std::string sortingLayerName() const;
    // A name that is no sorting layer selects "Default".
    void SetSortingLayerName(std::string_view name);
    int sortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

    Material* sharedMaterial() const { return _shared.Get(); }
    void SetSharedMaterial(Material* material);
    Material* material();
    void SetMaterial(Material* material);

    bool isVisible() const { return enabled() && gameObject() && gameObject()->activeInHierarchy(); }

private:
    int _sortingLayerId = 0;
    int _sortingOrder = 0;
    Ref<Material> _shared;
    Ref<Material> _instance;
};

} // namespace engine
