#pragma once
// Tagged console lines and a cycle test over sequences. The lines go to the engine console directly,
// not through the SDK's logging facade.
#include "runtime/TypeName.h"

#include <iterator>
#include <string>

namespace VantorSDK::Scripts::Extensions {

class DebugExtensions {
public:
    DebugExtensions() = delete;

    // "[memberName] message", or the message alone when memberName is empty.
    static void LogTagged(const std::string& message, const std::string& memberName = "");
    static void LogErrorTagged(const std::string& message, const std::string& memberName = "");
    static std::string Tagged(const std::string& message, const std::string& memberName);

    // Compares, by identity, the elements at positions j and 2j + 2 (j = 0, 1, ...) of two walks of the
    // sequence, a slow and a fast one; true at the first match, false when either walk runs out. The
    // elements are references (pointers); null gives false.
    template <class Sequence>
    static bool ContainsCycle(const Sequence* enumerable) {
        if (!enumerable) return false;
        auto end = std::end(*enumerable);
        auto fast = std::begin(*enumerable);
        if (fast == end) return false;
        auto slow = std::begin(*enumerable);
        bool first = true;
        while (true) {
            if (!first && ++slow == end) return false;
            first = false;
            if (++fast == end || ++fast == end) return false;
            if (*slow == *fast) return true;
        }
    }
};

} // namespace VantorSDK::Scripts::Extensions

RT_TYPE_NAME(VantorSDK::Scripts::Extensions::DebugExtensions, "VantorSDK.Scripts.Extensions.DebugExtensions")
