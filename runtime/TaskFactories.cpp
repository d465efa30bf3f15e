#include "runtime/TaskFactories.h"

namespace rt {

Task<void> CompletedTask() {
    static const Task<void> completed = [] {
        TaskCompletionSource<> source;
        source.SetResult();
        source.State()->MarkDelivered(); // whichever thread asked first, there is no race to hide
        return source.Task();
    }();
    return completed;
}

} // namespace rt
