/*
 * Builds materials through the engine's object registry and reads their property map by type.
 * Getters look the id up and then test which type is stored, so a missing id and an unsuitable
 * type both end in the zero value. Setters replace whatever the id held, its type included.
 */
#include "engine/rendering/Material.h"

#include "engine/Engine.h"
#include "engine/EngineAccess.h"
#include "engine/rendering/Texture.h"
#include "runtime/Exceptions.h"

namespace engine {

Material* Material::Create(std::string shaderName) { return Engine::Current().objects(detail::Key()).Create<Material>(std::move(shaderName)); }

Material* Material::Create(const Material* source) {
    if (!source) throw rt::ArgumentNullException("source");
    auto* copy = Engine::Current().objects(detail::Key()).Create<Material>(source->_shader);
    copy->SetName(source->name());
    copy->_values = source->_values;
    return copy;
}

// Replaces the whole map, so properties that only this material had are gone afterwards; its name
// and shader stay.
void Material::CopyPropertiesFromMaterial(const Material* other) {
    if (!other) throw rt::ArgumentNullException("other");
    _values = other->_values;
}

// Colours and vectors read as each other, component by component: a stored vector (1, 0, 0, 1)
// comes back as opaque red. A float is not converted.
Color Material::GetColor(int id) const {
    auto it = _values.find(id);
    if (it == _values.end()) return Color{0, 0, 0, 0};
    if (auto* c = std::get_if<Color>(&it->second)) return *c;
    if (auto* v = std::get_if<Vector4>(&it->second)) return {v->x, v->y, v->z, v->w};
    return Color{0, 0, 0, 0};
}

float Material::GetFloat(int id) const {
    auto it = _values.find(id);
    if (it == _values.end()) return 0;
    if (auto* f = std::get_if<float>(&it->second)) return *f;
    return 0;
}

Vector4 Material::GetVector(int id) const {
    auto it = _values.find(id);
    if (it == _values.end()) return {};
    if (auto* v = std::get_if<Vector4>(&it->second)) return *v;
    if (auto* c = std::get_if<Color>(&it->second)) return {c->r, c->g, c->b, c->a};
    return {};
}

Texture* Material::GetTexture(int id) const {
    auto it = _values.find(id);
    if (it == _values.end()) return nullptr;
    if (auto* t = std::get_if<Ref<Texture>>(&it->second)) return t->Get();
    return nullptr;
}

// A null texture is still stored as an entry, so HasProperty is true while GetTexture gives null.
void Material::SetTexture(int id, Texture* value) { _values[id] = Ref<Texture>(value); }

int Material::ColorId() {
    static const int id = Shader::PropertyToID("_Color");
    return id;
}

int Material::MainTexId() {
    static const int id = Shader::PropertyToID("_MainTex");
    return id;
}

} // namespace engine
