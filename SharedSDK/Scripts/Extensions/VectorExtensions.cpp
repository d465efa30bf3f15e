/*
 * Compares vectors one component at a time, stopping at the first that differs, so each axis must
 * be close by itself and no distance is computed.
 */
#include "SharedSDK/Scripts/Extensions/VectorExtensions.h"

namespace SharedSDK::Scripts::Extensions {

using engine::Mathf;

bool VectorExtensions::Approximately(engine::Vector3 a, engine::Vector3 b) {
    return Mathf::Approximately(a.x, b.x) && Mathf::Approximately(a.y, b.y) && Mathf::Approximately(a.z, b.z);
}

bool VectorExtensions::Approximately(engine::Vector2 a, engine::Vector2 b) {
    return Mathf::Approximately(a.x, b.x) && Mathf::Approximately(a.y, b.y);
}

} // namespace SharedSDK::Scripts::Extensions
