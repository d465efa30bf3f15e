#pragma once
// The result type of a response that carries no result.
#include "runtime/TypeName.h"

namespace VantorSDK::Scripts::Data::Model {

class VoidResult final {
public:
    VoidResult() = default;
};

} // namespace VantorSDK::Scripts::Data::Model

RT_TYPE_NAME(VantorSDK::Scripts::Data::Model::VoidResult, "VantorSDK.Scripts.Data.Model.VoidResult")
