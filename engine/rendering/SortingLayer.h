#pragma once
// Sorting layers: the project's named drawing layers, each with a numeric id. "Default" always exists
// with id 0; the project defines its other layers once (Define is idempotent), in drawing order. Ids are
// derived from the names, so they do not depend on the order in which code defines layers.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SortingLayer {
public:
    struct Info {
        int id = 0;
        std::string name;
        int value = 0; // position in the drawing order, "Default" 0 first
    };

    // Adds a layer after the existing ones (or finds it); its id.
    static int Define(std::string_view name);

    // The id of a layer name; 0 for "Default", for an empty name and for a name that is no layer.
    static int NameToID(std::string_view name);
    // The name of a layer id; empty for an id that is no layer.
    static std::string IDToName(int id);
    static bool IsValid(int id);
    // The layer's position in the drawing order; 0 for an unknown layer.
    static int GetLayerValueFromID(int id);
    static int GetLayerValueFromName(std::string_view name);
    static std::vector<Info> layers();
};

} // namespace engine
