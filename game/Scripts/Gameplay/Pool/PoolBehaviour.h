#pragma once
// Marks a pooled object: which holder it lives under, how many copies its template wants, and the
// name of the template it was made from (what the pool hands it out by).
#include "engine/Component.h"
#include "runtime/TypeName.h"

#include <string>

namespace Tessary::Scripts::Pool {

class PoolBehaviour : public engine::Component {
public:
    std::string poolName;
    int amountToPool = 0;
    bool shouldExpand = false;
    // A scene path ("Canvas/Effects") of the object the copies are moved under, or empty.
    std::string parentPath;
    std::string itemName;
};

} // namespace Tessary::Scripts::Pool

RT_TYPE_NAME(Tessary::Scripts::Pool::PoolBehaviour, "Tessary.Scripts.Pool.PoolBehaviour")
