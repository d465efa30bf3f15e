/*
 * Turns the engine's completion callback into a task that can be awaited. The send starts at once,
 * and the callback later settles the task as true or as a failure.
 */
#include "SharedSDK/Scripts/Extensions/WebRequestExtensions.h"

#include "runtime/Exceptions.h"
#include "runtime/Text.h"

namespace SharedSDK::Scripts::Extensions {

rt::Task<bool> WebRequestExtensions::SendWebRequestAsync(std::shared_ptr<engine::WebRequest> request) {
    if (!request) return rt::FromResult(false);
    rt::TaskCompletionSource<bool> source;
    auto task = source.Task();
    std::shared_ptr<engine::WebRequestAsyncOperation> operation;
    try {
        operation = request->SendWebRequest();
    } catch (...) {
        // A send that throws at once is reported through the task, so callers handle failures in
        // one place, at the await.
        source.TrySetException(std::current_exception());
        return task;
    }
    // The handler holds its own copy of source, which completes the same task after this function
    // has returned.
    operation->completed += [source](engine::AsyncOperation& done) mutable {
        const auto& finished = static_cast<engine::WebRequestAsyncOperation&>(done).webRequest();
        if (finished->error().empty() && finished->result() == engine::WebRequest::Result::Success) {
            source.TrySetResult(true);
        } else if (!finished->error().empty()) {
            source.TrySetException(rt::Exception("download failed: " + finished->error()));
        } else {
            source.TrySetException(rt::Exception(rt::Format("download failed: {0}, response {1}",
                                                            engine::ToString(finished->result()),
                                                            finished->responseCode())));
        }
    };
    return task;
}

} // namespace SharedSDK::Scripts::Extensions
