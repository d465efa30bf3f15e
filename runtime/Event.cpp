#include "runtime/Event.h"

namespace rt::detail {

std::uintptr_t NextDelegateKey() {
    // Odd numbers never collide with the (aligned) addresses used as keys of member and static delegates.
    static std::atomic<std::uintptr_t> next{1};
    return next.fetch_add(2, std::memory_order_relaxed);
}

} // namespace rt::detail
