#pragma once
// The streak views' addressable keys, each naming the template it instantiates: the program's catalogue
// registers them (app/AddressableContent) and the streak theme's asset names them.
#include <string>
#include <vector>

namespace VantorSDK::Streak::Scripts::Loader {

struct StreakAddressableKey {
    std::string key;
    std::string templateName;
};

// Every key of the streak views, in a fixed order.
const std::vector<StreakAddressableKey>& StreakAddressableKeys();

// The streak views' templates for the running engine (templates belong to one engine), those not
// registered yet.
void RegisterStreakTemplates();

} // namespace VantorSDK::Streak::Scripts::Loader
