#pragma once
// Bit flags that keep objects out of the editor's views and saves. The values are the engine's own and
// appear as numbers elsewhere (61 hides an object and never saves it; 60 also keeps it editable-locked
// and loaded).
namespace engine {

enum class HideFlags : int {
    None = 0,
    HideInHierarchy = 1,
    HideInInspector = 2,
    DontSaveInEditor = 4,
    NotEditable = 8,
    DontSaveInBuild = 16,
    DontUnloadUnusedAsset = 32,
    DontSave = 52,
    HideAndDontSave = 61,
};

constexpr HideFlags operator|(HideFlags a, HideFlags b) { return HideFlags(int(a) | int(b)); }
constexpr HideFlags operator&(HideFlags a, HideFlags b) { return HideFlags(int(a) & int(b)); }
constexpr HideFlags operator~(HideFlags a) { return HideFlags(~int(a)); }
constexpr bool HasFlag(HideFlags set, HideFlags flag) { return (int(set) & int(flag)) == int(flag); }

} // namespace engine
