#pragma once
// The remote configuration as the backend answers it.
#include "platform/backend/IBackendTransport.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <optional>

namespace platform::backend {

struct IBackendTransport::RemoteConfigReply {
    nlohmann::ordered_json Values = nlohmann::ordered_json::object(); // key -> text
    // Set when the backend refuses to answer before that time.
    std::optional<std::chrono::system_clock::time_point> ThrottledUntil;
};

} // namespace platform::backend
