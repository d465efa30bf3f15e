#include "engine/JsonUtility.h"

namespace engine {

nlohmann::json JsonUtility::Parse(std::string_view text) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        throw rt::ArgumentException(std::string("JSON parse error: ") + e.what(), "json");
    }
}

void JsonUtility::Mismatch(const char* expected) {
    throw rt::ArgumentException(std::string("JSON parse error: the value is not ") + expected + ".", "json");
}

} // namespace engine
