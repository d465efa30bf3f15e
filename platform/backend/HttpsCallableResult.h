#pragma once
#include <nlohmann/json.hpp>

namespace platform::backend {

// The reply of a callable function: null, or the decoded value (maps keep their key order).
class HttpsCallableResult {
public:
    HttpsCallableResult() = default;
    explicit HttpsCallableResult(nlohmann::ordered_json data) : _data(std::move(data)) {}

    const nlohmann::ordered_json& Data() const { return _data; }

private:
    nlohmann::ordered_json _data;
};

} // namespace platform::backend
