/*
 * Keeps one table of 32 layer names for the whole process, filled with the built-in names on first
 * use; Define overwrites its slots, and the lookups search it from layer 0 up, so a duplicated
 * name means its lowest layer.
 */
#include "engine/physics2d/LayerMask.h"

#include "runtime/Exceptions.h"

#include <array>

namespace engine {

namespace {
std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n{};
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}
} // namespace

void LayerMask::Define(int layer, std::string name) {
    if (layer < 0 || layer >= 32) throw rt::ArgumentOutOfRangeException("layer");
    Names()[static_cast<size_t>(layer)] = std::move(name);
}

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed slots hold empty strings, so an empty name would otherwise match one of them.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i);
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= 32) return {};
    return Names()[static_cast<size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    // "Water" and "UI" give 1 << 4 | 1 << 5 = 48.
    for (auto name : names)
        if (int layer = NameToLayer(name); layer >= 0) mask |= 1 << layer;
    return mask;
}

} // namespace engine
