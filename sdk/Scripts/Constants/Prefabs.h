#pragma once
// Resource paths of templates.
#include "runtime/TypeName.h"

namespace Constants {

class Prefabs {
public:
    Prefabs() = delete;

    // The alert panel's template.
    static constexpr const char* ALERT = "Prefabs/Alert";
};

} // namespace Constants

RT_TYPE_NAME(Constants::Prefabs, "Constants.Prefabs")
