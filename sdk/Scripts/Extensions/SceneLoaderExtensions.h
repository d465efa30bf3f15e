#pragma once
// Loads a scene through the navigation package's loader without ever loading it twice: a scene that is
// already loaded is unloaded first and the loader started once that unload has finished.
#include "platform/navigation/SceneLoader.h"

namespace VantorSDK::Scripts::Extensions {

class SceneLoaderExtensions {
public:
    SceneLoaderExtensions() = delete;

    // mustUnloadFirst tells whether the scene was loaded (and is being unloaded before the load). A
    // loader that looks its scene up in any other way: ArgumentOutOfRangeException.
    static void LoadSceneAsyncUnique(platform::navigation::SceneLoader& loader, bool& mustUnloadFirst);
};

} // namespace VantorSDK::Scripts::Extensions
