#include "sdk/Scripts/FirebaseScripts/FirebaseManager.h"

namespace VantorSDK::Scripts::FirebaseScripts {} // namespace VantorSDK::Scripts::FirebaseScripts
