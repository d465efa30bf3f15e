#pragma once
// What a cloud-function call answers with, as the reply readers see it: the decoded reply, where a JSON
// null means the reply carried no data.
#include "runtime/TypeName.h"

#include <nlohmann/json.hpp>

namespace VantorSDK::Scripts::FirebaseScripts {

class CallableFunctionResult {
public:
    CallableFunctionResult() = default;
    explicit CallableFunctionResult(nlohmann::ordered_json data);

    const nlohmann::ordered_json& Data() const { return _data; }
    bool HasData() const { return !_data.is_null(); }

private:
    nlohmann::ordered_json _data;
};

} // namespace VantorSDK::Scripts::FirebaseScripts

RT_TYPE_NAME(VantorSDK::Scripts::FirebaseScripts::CallableFunctionResult,
             "VantorSDK.Scripts.FirebaseScripts.CallableFunctionResult")
