/*
 * Answers test requests from a script that may change between them. RequestAdvertisingId picks the
 * answer under the mutex and passes it to Deliver outside the lock, which posts the callback to
 * the worker pool; ReleaseHeld does the same for callbacks parked by Answer::Never. A posted
 * callback carries its own answer, so a later SetAnswer does not change it.
 */
#include "platform/adid/ScriptedAdvertisingId.h"

#include "runtime/Threading.h"

namespace platform::adid {

namespace {
void Deliver(IAdvertisingIdService::Callback callback, std::string identifier, std::exception_ptr error) {
    rt::Pool().Post([callback = std::move(callback), identifier = std::move(identifier), error] {
        callback(identifier, error);
    });
}
} // namespace

void ScriptedAdvertisingId::RequestAdvertisingId(Callback callback) {
    if (!callback) throw rt::ArgumentNullException("callback");
    std::string identifier;
    std::exception_ptr error;
    {
        std::lock_guard lock(_mutex);
        ++_requests;
        switch (_answer) {
        case Answer::Identifier: identifier = _identifier.empty() ? kDefaultId : _identifier; break;
        case Answer::AllZero: identifier = kAllZeroId; break;
        case Answer::Empty: break;
        case Answer::Error:
            error = std::make_exception_ptr(AdvertisingIdException("the advertising identifier is not available"));
            break;
        // The request is already counted; returning here keeps Deliver from getting the moved-from
        // callback.
        case Answer::Never: _held.push_back(std::move(callback)); return;
        }
    }
    Deliver(std::move(callback), std::move(identifier), error);
}

void ScriptedAdvertisingId::SetAnswer(Answer answer, std::string identifier) {
    std::lock_guard lock(_mutex);
    _answer = answer;
    _identifier = std::move(identifier);
}

size_t ScriptedAdvertisingId::ReleaseHeld(std::string identifier) {
    std::vector<Callback> held;
    {
        std::lock_guard lock(_mutex);
        // Taking the whole list empties it, so each callback is released once, and requests held
        // from now on wait for the next release.
        held.swap(_held);
    }
    for (auto& callback : held) Deliver(std::move(callback), identifier, nullptr);
    return held.size();
}

size_t ScriptedAdvertisingId::HeldCount() const {
    std::lock_guard lock(_mutex);
    return _held.size();
}

size_t ScriptedAdvertisingId::RequestCount() const {
    std::lock_guard lock(_mutex);
    return _requests;
}

} // namespace platform::adid
