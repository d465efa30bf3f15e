#include "app/AddressableContent.h"

#include "platform/addressables/Addressables.h"
#include "sdk/Streak/Scripts/Loader/StreakAddressables.h"

#include <string>
#include <vector>

namespace app {

void RegisterAddressableContent() {
    // The group every run makes sure of at start-up holds the streak views' templates; its download only
    // marks it present.
    std::vector<std::string> keys;
    for (const auto& key : VantorSDK::Streak::Scripts::Loader::StreakAddressableKeys()) {
        platform::addressables::Addressables::RegisterTemplate(key.key, key.templateName);
        keys.push_back(key.key);
    }
    platform::addressables::Addressables::RegisterGroup("boot", 1572864, std::move(keys));
}

} // namespace app
