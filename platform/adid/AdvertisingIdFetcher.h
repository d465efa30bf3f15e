#pragma once
// The platform's advertising-identifier service. A request answers, on a worker thread (rt::Pool()),
// with the device's identifier text, or fails. Without test controls it answers one random identifier
// that stays the same for the whole process.
//
// Test controls choose what the next requests get: an identifier, the all-zero (untracked) one, an empty
// text, a failure, or no answer until released (never, unless a test releases the held requests).
#include "runtime/Exceptions.h"
#include "runtime/Task.h"

#include <functional>
#include <string>

namespace platform::adid {

// A request the service could not answer.
class AdvertisingIdException : public rt::Exception {
public:
    using rt::Exception::Exception;
    std::string TypeFullName() const override { return "Platform.AdvertisingIdException"; }
};

class AdvertisingIdFetcher {
public:
    AdvertisingIdFetcher() = delete;

    static constexpr const char* kAllZeroId = "00000000-0000-0000-0000-000000000000";

    enum class Answer {
        Identifier, // the configured identifier (the device's own by default)
        AllZero,    // the untracked all-zero identifier
        Empty,      // an empty text
        Error,      // the request fails
        Never,      // held until ReleaseHeldForTesting
    };

    // The callback gets the identifier, or a failure (the identifier is then empty).
    using Callback = std::function<void(const std::string& identifier, std::exception_ptr error)>;
    static void RequestAdvertisingId(Callback callback);
    // The same as a task that completes on a worker thread.
    static rt::Task<std::string> FetchAsync();

    // --- test controls ---
    static void SetAnswerForTesting(Answer answer, std::string identifier = {});
    // Answers every held request with this identifier, on a worker thread; the number answered.
    static size_t ReleaseHeldForTesting(std::string identifier);
    static size_t HeldCountForTesting();
    static size_t RequestCountForTesting();
    // The device's own identifier again, nothing held, no requests counted.
    static void ResetForTesting();
};

} // namespace platform::adid
