/*
 * Tracks a renderer's sorting layer and its material. Two references work together: the shared
 * material, and the instance this renderer owns, which counts only while both name the same
 * object.
 */
#include "engine/rendering/Renderer.h"

#include "engine/rendering/SortingLayer.h"

namespace engine {

// An unknown id falls back to layer 0.
void Renderer::SetSortingLayerID(int id) { _sortingLayerId = SortingLayer::IsValid(id) ? id : 0; }

std::string Renderer::sortingLayerName() const { return SortingLayer::IDToName(_sortingLayerId); }

void Renderer::SetSortingLayerName(std::string_view name) { _sortingLayerId = SortingLayer::NameToID(name); }

void Renderer::SetSharedMaterial(Material* material) {
    _shared = material;
    // Passing the current instance keeps it, so material() will not copy it again.
    if (_instance.Get() != material) _instance.Reset();
}

Material* Renderer::material() {
    if (_instance && _instance.Get() == _shared.Get()) return _instance.Get();
    Material* source = _shared.Get();
    Material* copy = source ? Material::Create(source) : Material::Create("Sprites/Default");
    copy->SetName((source ? source->name() : std::string("Default")) + " (Instance)");
    _shared = copy;
    _instance = copy;
    return copy;
}

void Renderer::SetMaterial(Material* material) {
    _shared = material;
    _instance = material;
}

} // namespace engine
