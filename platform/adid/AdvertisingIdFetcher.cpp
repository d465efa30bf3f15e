#include "platform/adid/AdvertisingIdFetcher.h"
#include "runtime/Guid.h"

#include <cstdio>
#include <mutex>
#include <random>
#include <vector>

namespace platform::adid {
namespace {


struct State {
    std::mutex mutex;
    AdvertisingIdFetcher::Answer answer = AdvertisingIdFetcher::Answer::Identifier;
    std::string identifier;
    std::string deviceIdentifier = rt::NewGuid();
    std::vector<AdvertisingIdFetcher::Callback> held;
    size_t requests = 0;
};

State& Shared() {
    static State state;
    return state;
}

void Deliver(AdvertisingIdFetcher::Callback callback, std::string identifier, std::exception_ptr error) {
    rt::Pool().Post([callback = std::move(callback), identifier = std::move(identifier), error] {
        callback(identifier, error);
    });
}

} // namespace

void AdvertisingIdFetcher::RequestAdvertisingId(Callback callback) {
    if (!callback) throw rt::ArgumentNullException("callback");
    auto& state = Shared();
    std::string identifier;
    std::exception_ptr error;
    {
        std::lock_guard lock(state.mutex);
        ++state.requests;
        switch (state.answer) {
        case Answer::Identifier:
            identifier = state.identifier.empty() ? state.deviceIdentifier : state.identifier;
            break;
        case Answer::AllZero: identifier = kAllZeroId; break;
        case Answer::Empty: break;
        case Answer::Error:
            error = std::make_exception_ptr(AdvertisingIdException("the advertising identifier is not available"));
            break;
        case Answer::Never: state.held.push_back(std::move(callback)); return;
        }
    }
    Deliver(std::move(callback), std::move(identifier), error);
}

rt::Task<std::string> AdvertisingIdFetcher::FetchAsync() {
    rt::TaskCompletionSource<std::string> source;
    RequestAdvertisingId([source](const std::string& identifier, std::exception_ptr error) mutable {
        if (error)
            source.TrySetException(error);
        else
            source.TrySetResult(identifier);
    });
    return source.Task();
}

void AdvertisingIdFetcher::SetAnswerForTesting(Answer answer, std::string identifier) {
    auto& state = Shared();
    std::lock_guard lock(state.mutex);
    state.answer = answer;
    state.identifier = std::move(identifier);
}

size_t AdvertisingIdFetcher::ReleaseHeldForTesting(std::string identifier) {
    auto& state = Shared();
    std::vector<Callback> held;
    {
        std::lock_guard lock(state.mutex);
        held.swap(state.held);
    }
    for (auto& callback : held) Deliver(std::move(callback), identifier, nullptr);
    return held.size();
}

size_t AdvertisingIdFetcher::HeldCountForTesting() {
    auto& state = Shared();
    std::lock_guard lock(state.mutex);
    return state.held.size();
}

size_t AdvertisingIdFetcher::RequestCountForTesting() {
    auto& state = Shared();
    std::lock_guard lock(state.mutex);
    return state.requests;
}

void AdvertisingIdFetcher::ResetForTesting() {
    auto& state = Shared();
    std::lock_guard lock(state.mutex);
    state.answer = Answer::Identifier;
    state.identifier.clear();
    state.held.clear();
    state.requests = 0;
}

} // namespace platform::adid
