#pragma once
// The attribution SDK's own scene object. The SDK is started by code (the wrapper), never by this
// component, so it only marks where the SDK sits in the scene.
#include "engine/Component.h"
#include "runtime/TypeName.h"

namespace platform::attribution {

class AttributionComponent : public engine::Component {
public:
    // Editor field: the SDK waits for code to start it.
    bool startManually = true;
};

} // namespace platform::attribution

RT_TYPE_NAME(platform::attribution::AttributionComponent, "Platform.Attribution.AttributionComponent")
