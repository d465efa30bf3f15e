/*
 * Keeps the sorting layers in one table that starts with Default and grows through Define. Lookups
 * scan it by name or id, and the public calls turn a miss into 0, an empty string or false.
 */
#include "engine/rendering/SortingLayer.h"

#include <cstdint>

namespace engine {

namespace {
std::vector<SortingLayer::Info>& Table() {
    static std::vector<SortingLayer::Info> table{{0, "Default", 0}};
    return table;
}

const SortingLayer::Info* FindName(std::string_view name) {
    for (const auto& info : Table())
        if (info.name == name) return &info;
    return nullptr;
}

const SortingLayer::Info* FindId(int id) {
    for (const auto& info : Table())
        if (info.id == id) return &info;
    return nullptr;
}

int IdFor(std::string_view name) {
    // FNV-1a over the name; 0 and ids already taken move on by one.
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : name) hash = (hash ^ c) * 16777619u;
    // Dropping the top bit keeps the id from being negative. The search below for a free id wraps
    // from 0x7FFFFFFF to 1, so it never yields 0, which belongs to Default.
    int id = static_cast<int>(hash & 0x7FFFFFFFu);
    while (id == 0 || FindId(id)) id = id == 0x7FFFFFFF ? 1 : id + 1;
    return id;
}
} // namespace

int SortingLayer::Define(std::string_view name) {
    if (name.empty()) return 0;
    if (auto* found = FindName(name)) return found->id;
    auto& table = Table();
    // The size is read before the entry goes in, so the second layer gets value 1, right after
    // Default's 0.
    table.push_back({IdFor(name), std::string(name), static_cast<int>(table.size())});
    return table.back().id;
}

int SortingLayer::NameToID(std::string_view name) {
    auto* found = FindName(name);
    return found ? found->id : 0;
}

std::string SortingLayer::IDToName(int id) {
    auto* found = FindId(id);
    return found ? found->name : std::string();
}

bool SortingLayer::IsValid(int id) { return FindId(id) != nullptr; }

int SortingLayer::GetLayerValueFromID(int id) {
    auto* found = FindId(id);
    return found ? found->value : 0;
}

int SortingLayer::GetLayerValueFromName(std::string_view name) {
    auto* found = FindName(name);
    return found ? found->value : 0;
}

std::vector<SortingLayer::Info> SortingLayer::layers() { return Table(); }

} // namespace engine
