#pragma once
// A callable function by name. CallAsync sends the request map as JSON text ({"data": ...}) with the
// caller's id token and resolves, on a worker thread, to the decoded reply; a failure is a
// FunctionsException with the callable error code and message (and the backend's details).
#include "runtime/Task.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>

namespace platform::backend {

class HttpsCallableResult;

class FirebaseFunctions;

class HttpsCallableReference {
public:
    HttpsCallableReference(std::weak_ptr<FirebaseFunctions> functions, std::string name);

    const std::string& Name() const { return _name; }

    // The request is encoded when the call is made: later changes to the caller's map do not travel.
    rt::Task<HttpsCallableResult> CallAsync(const nlohmann::ordered_json& data) const;
    rt::Task<HttpsCallableResult> CallAsync() const;

private:
    std::weak_ptr<FirebaseFunctions> _functions;
    std::string _name;
};

} // namespace platform::backend
