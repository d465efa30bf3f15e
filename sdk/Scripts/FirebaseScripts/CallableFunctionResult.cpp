/*
 * Keeps a decoded reply behind a shared pointer to const and lets readers treat a missing pointer
 * and a JSON null alike.
 */
#include "sdk/Scripts/FirebaseScripts/CallableFunctionResult.h"

#include <nlohmann/json.hpp>

namespace VantorSDK::Scripts::FirebaseScripts {

CallableFunctionResult::CallableFunctionResult(nlohmann::ordered_json data)
    : _data(std::make_shared<const nlohmann::ordered_json>(std::move(data))) {}

CallableFunctionResult::CallableFunctionResult(std::shared_ptr<const nlohmann::ordered_json> data)
    : _data(std::move(data)) {}

const nlohmann::ordered_json& CallableFunctionResult::Data() const {
    // A default-constructed json is null, so an empty pointer still yields a valid reference and
    // HasData answers false.
    static const nlohmann::ordered_json none;
    return _data ? *_data : none;
}

bool CallableFunctionResult::HasData() const { return !Data().is_null(); }

} // namespace VantorSDK::Scripts::FirebaseScripts
