#pragma once
// Object layers (0..31, the GameObject's layer) by name, and masks of them for queries. Built in:
// "Default" 0, "TransparentFX" 1, "Ignore Raycast" 2, "Water" 4, "UI" 5; the project names others with
// Define.
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

struct LayerMask {
    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int mask) : value(mask) {}
    constexpr operator int() const { return value; }
    constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && ((value >> layer) & 1) != 0; }

    // Every layer but "Ignore Raycast".
    static constexpr int DefaultRaycastLayers = ~(1 << 2);
    static constexpr int AllLayers = ~0;

    // Names a layer (raises ArgumentOutOfRangeException outside 0..31).
    static void Define(int layer, std::string name);
    // -1 for a name that is no layer.
    static int NameToLayer(std::string_view name);
    // Empty for a layer without a name.
    static std::string LayerToName(int layer);
    // The mask of the named layers; names that are no layer are left out.
    static int GetMask(std::initializer_list<std::string_view> names);
};

} // namespace engine
