#pragma once
// What an animator layer is playing: the state's name and tag, its normalized time (the whole part counts
// the loops done; below 1 the first pass is still playing), its length in seconds and whether it loops.
#include <string>
#include <string_view>

namespace engine {

struct AnimatorStateInfo {
    std::string name;
    std::string tag;
    float normalizedTime = 0;
    float length = 0;
    float speed = 1;
    bool loop = false;

    bool IsName(std::string_view stateName) const { return name == stateName; }
    bool IsTag(std::string_view stateTag) const { return !stateTag.empty() && tag == stateTag; }
};

} // namespace engine
