#pragma once
#include <nlohmann/json.hpp>

#include <memory>

namespace platform::backend {

// The reply of a callable function: null, or the decoded value (maps keep their key order). Immutable:
// copies share the decoded reply, so handing it on copies no JSON.
class HttpsCallableResult {
public:
    HttpsCallableResult() = default;
    explicit HttpsCallableResult(nlohmann::ordered_json data)
        : _data(std::make_shared<const nlohmann::ordered_json>(std::move(data))) {}

    const nlohmann::ordered_json& Data() const {
        static const nlohmann::ordered_json none;
        return _data ? *_data : none;
    }
    // The decoded reply itself, for a reader that keeps it (null when the result is empty).
    const std::shared_ptr<const nlohmann::ordered_json>& SharedData() const { return _data; }

private:
    std::shared_ptr<const nlohmann::ordered_json> _data;
};

} // namespace platform::backend
