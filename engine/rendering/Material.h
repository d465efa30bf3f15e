#pragma once
// A material: a shader name and property values by shader property id (colours, floats, vectors,
// textures). A copy carries every value of its source. Reading a property the material does not have
// gives the type's zero (transparent black for colours) and HasProperty says false.
#include "engine/Color.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/rendering/Shader.h"

#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class Texture;

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
    friend constexpr bool operator==(const Vector4&, const Vector4&) = default;
};

class Material final : public Object {
public:
    // An engine-owned material of the shader.
    static Material* Create(std::string shaderName = "UI/Default");
    // A copy of source (name and properties included); raises ArgumentNullException without a source.
    static Material* Create(const Material* source);

    const std::string& shaderName() const { return _shader; }
    void CopyPropertiesFromMaterial(const Material* other);

    bool HasProperty(int id) const { return _values.count(id) != 0; }
    bool HasProperty(std::string_view name) const { return HasProperty(Shader::PropertyToID(name)); }

    Color GetColor(int id) const;
    Color GetColor(std::string_view name) const { return GetColor(Shader::PropertyToID(name)); }
    void SetColor(int id, Color value) { _values[id] = value; }
    void SetColor(std::string_view name, Color value) { SetColor(Shader::PropertyToID(name), value); }
    float GetFloat(int id) const;
    float GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }
    void SetFloat(int id, float value) { _values[id] = value; }
    void SetFloat(std::string_view name, float value) { SetFloat(Shader::PropertyToID(name), value); }
    int GetInt(int id) const { return static_cast<int>(GetFloat(id)); }
    int GetInt(std::string_view name) const { return GetInt(Shader::PropertyToID(name)); }
    void SetInt(int id, int value) { SetFloat(id, static_cast<float>(value)); }
    void SetInt(std::string_view name, int value) { SetInt(Shader::PropertyToID(name), value); }
    Vector4 GetVector(int id) const;
    Vector4 GetVector(std::string_view name) const { return GetVector(Shader::PropertyToID(name)); }
    void SetVector(int id, Vector4 value) { _values[id] = value; }
    void SetVector(std::string_view name, Vector4 value) { SetVector(Shader::PropertyToID(name), value); }
    Texture* GetTexture(int id) const;
    Texture* GetTexture(std::string_view name) const { return GetTexture(Shader::PropertyToID(name)); }
    void SetTexture(int id, Texture* value);
    void SetTexture(std::string_view name, Texture* value) { SetTexture(Shader::PropertyToID(name), value); }

    // "_Color" and "_MainTex".
    Color color() const { return GetColor(ColorId()); }
    void SetColor(Color value) { SetColor(ColorId(), value); }
    Texture* mainTexture() const { return GetTexture(MainTexId()); }
    void SetMainTexture(Texture* texture) { SetTexture(MainTexId(), texture); }

    static int ColorId();
    static int MainTexId();

private:
    friend class ObjectRegistry;
    explicit Material(std::string shader) : _shader(std::move(shader)) {}
    using Value = std::variant<float, Color, Vector4, Ref<Texture>>;
    std::string _shader;
    std::map<int, Value> _values;
};

} // namespace engine
