#include "engine/JsonUtility.h"

namespace engine {

nlohmann::json JsonUtility::Parse(std::string_view text) {
    rt::JsonReadError error;
    auto json = rt::ParseJson<nlohmann::json>(text, &error);
    if (!json) throw rt::ArgumentException("JSON parse error: " + error.ToString(), "json");
    return std::move(*json);
}

void JsonUtility::Mismatch(const char* expected) {
    throw rt::ArgumentException(std::string("JSON parse error: the value is not ") + expected + ".", "json");
}

} // namespace engine
