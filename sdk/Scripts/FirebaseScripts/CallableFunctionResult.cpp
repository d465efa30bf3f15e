#include "sdk/Scripts/FirebaseScripts/CallableFunctionResult.h"

namespace VantorSDK::Scripts::FirebaseScripts {

CallableFunctionResult::CallableFunctionResult(nlohmann::ordered_json data) : _data(std::move(data)) {}

} // namespace VantorSDK::Scripts::FirebaseScripts
