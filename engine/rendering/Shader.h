#pragma once
// Shader property names and their ids: PropertyToID gives one id per name for the whole process (the
// same name always gives the same id), so code can look the id up once and keep it.
#include <string>
#include <string_view>

namespace engine {

class Shader {
public:
    static int PropertyToID(std::string_view name);
    // The name an id was made for; empty for an id never handed out.
    static std::string PropertyName(int id);
};

} // namespace engine
