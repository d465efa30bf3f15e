#pragma once
// What a cloud-function call answers with, as the reply readers see it: the decoded reply, where a JSON
// null means the reply carried no data. Immutable: copies share the reply.
#include "runtime/TypeName.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>

namespace VantorSDK::Scripts::FirebaseScripts {

class CallableFunctionResult {
public:
    CallableFunctionResult() = default;
    explicit CallableFunctionResult(nlohmann::ordered_json data);
    // Shares a decoded reply instead of copying it (null reads as a reply without data).
    explicit CallableFunctionResult(std::shared_ptr<const nlohmann::ordered_json> data);

    const nlohmann::ordered_json& Data() const;
    bool HasData() const;

private:
    std::shared_ptr<const nlohmann::ordered_json> _data;
};

} // namespace VantorSDK::Scripts::FirebaseScripts

RT_TYPE_NAME(VantorSDK::Scripts::FirebaseScripts::CallableFunctionResult,
             "VantorSDK.Scripts.FirebaseScripts.CallableFunctionResult")
