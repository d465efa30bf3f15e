#pragma once
// The advertising-identifier service of the tests. Test controls choose what the next requests get: an
// identifier, the all-zero (untracked) one, an empty text, a failure, or no answer until released (never,
// unless the test releases the held requests). Answers arrive on a worker thread, as the device's do.
// Any thread may use it.
#include "platform/adid/IAdvertisingIdService.h"

#include <mutex>
#include <string>
#include <vector>

namespace platform::adid {

class ScriptedAdvertisingId : public IAdvertisingIdService {
public:
    // The identifier answered by default.
    static constexpr const char* kDefaultId = "38400000-8cf0-11bd-b23e-10b96e40000d";

    enum class Answer {
        Identifier, // the configured identifier (kDefaultId unless set)
        AllZero,    // the untracked all-zero identifier
        Empty,      // an empty text
        Error,      // the request fails with AdvertisingIdException
        Never,      // held until ReleaseHeld
    };

    void RequestAdvertisingId(Callback callback) override;

    // --- test controls ---
    // What later requests get; an empty identifier keeps kDefaultId.
    void SetAnswer(Answer answer, std::string identifier = {});
    // Answers every held request with this identifier, on a worker thread; the number answered.
    size_t ReleaseHeld(std::string identifier);
    size_t HeldCount() const;
    size_t RequestCount() const;

private:
    mutable std::mutex _mutex;
    Answer _answer = Answer::Identifier;
    std::string _identifier;
    std::vector<Callback> _held;
    size_t _requests = 0;
};

} // namespace platform::adid
