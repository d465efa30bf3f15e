#pragma once
// The one awaitable wrapper of the engine's web request.
#include "engine/WebRequest.h"
#include "runtime/Task.h"
#include "runtime/TypeName.h"

#include <memory>

namespace SharedSDK::Scripts::Extensions {

class WebRequestExtensions {
public:
    WebRequestExtensions() = delete;

    // Sends a fully prepared request (main thread) and finishes when the engine completes it, on the
    // main thread: true on success, otherwise failed with "download failed: " and the request's error
    // text (or its result kind and response code when it has none). A null request gives false at once;
    // a given request never gives false. No time-out of its own: the request's applies. The caller keeps
    // the request.
    static rt::Task<bool> SendWebRequestAsync(std::shared_ptr<engine::WebRequest> request);
};

} // namespace SharedSDK::Scripts::Extensions

RT_TYPE_NAME(SharedSDK::Scripts::Extensions::WebRequestExtensions, "SharedSDK.Scripts.Extensions.WebRequestExtensions")
