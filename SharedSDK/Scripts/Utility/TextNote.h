#pragma once
// A note for the developer, set in the editor on any object. It has no behaviour.
#include "engine/Component.h"
#include "runtime/TypeName.h"

#include <string>

namespace SharedSDK::Scripts::Utility {

class TextNote : public engine::Component {
public:
    // What the editor shows beside the field, and its hint.
    static constexpr const char* kInfo = "This is a note for the developer";
    static constexpr const char* kHint = "Just a helpful note for the developer";

    // Multi-line text.
    std::string note;
};

} // namespace SharedSDK::Scripts::Utility

RT_TYPE_NAME(SharedSDK::Scripts::Utility::TextNote, "SharedSDK.Scripts.Utility.TextNote")
