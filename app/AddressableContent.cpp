#include "app/AddressableContent.h"

#include "platform/addressables/Addressables.h"

namespace app {

void RegisterAddressableContent() {
    // The group every run makes sure of at start-up. The streak screens' templates join it once they
    // exist; until then it holds no keys, and its download only marks it present.
    platform::addressables::Addressables::RegisterGroup("boot", 1572864);
}

} // namespace app
