// The user data manager's terms agreement: the stored agreement compared with the server's and sent.
#include "sdk/Scripts/Data/UserDataManager.h"

#include "engine/Console.h"
#include "engine/PlayerPrefs.h"
#include "platform/backend/FunctionsException.h"
#include "runtime/Enum.h"
#include "runtime/Text.h"
#include "sdk/Scripts/Constants/Prefs.h"
#include "sdk/Scripts/Data/Model/UserRewardConfig.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseManager.h"

#include <charconv>

namespace VantorSDK::Scripts::Data {

using Json = nlohmann::ordered_json;

namespace {

// The terms gate stores milliseconds as invariant text; the device's language never changes how it reads.
double ParseInvariantDouble(const std::string& text) {
    double value = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    // std::from_chars ignores the locale and accepts neither leading spaces nor a plus sign.
    auto [ptr, ec] = std::from_chars(begin, end, value);
    // The whole text must be consumed: "1700000000000" passes, while "1700000000000ms" stops at
    // the "m" and "1,5" at the comma, and both throw.
    if (ec != std::errc() || ptr != end || text.empty())
        throw rt::FormatException("'" + text + "' is not a number in the invariant format");
    return value;
}

} // namespace

// Started without being awaited after each successful fetch by a signed-in player, so a slow send
// does not delay UserRewardConfigUpdated. It needs that fetch's configuration to be stored
// already, because it reads the member and not a parameter.
rt::BoundTask<void> UserDataManager::CheckTermsAgreementAndUpdateAsync() {
    engine::Console::Log("UserDataManager: CheckTermsAgreementAndUpdateAsync");
    const std::string storedTime = engine::PlayerPrefs::GetString(Constants::Prefs::TERMS_AGREEMENT_TIMESTAMP, "");
    const std::string storedVersion = engine::PlayerPrefs::GetString(Constants::Prefs::TERMS_AGREEMENT_VERSION, "");
    UserRewardConfigPtr config = UserRewardConfig;
    // Without a configuration there is no server side to compare with.
    if (!storedTime.empty() && IsSignedIn() && config) {
        engine::Console::Log("UserDataManager: comparing the stored terms agreement with the server's");
        // A stored time that is not a number throws here and ends the check before anything is
        // sent.
        const double stored = ParseInvariantDouble(storedTime);
        const bool olderThanServer = stored < config->TermsAgreedAt;
        // A server without a version counts as different. With "2" stored, a server holding "2"
        // gives false, while one holding "1" or nothing gives true and leads to a send.
        const bool otherVersion = !config->TermsVersion || *config->TermsVersion != storedVersion;
        if (olderThanServer || otherVersion) {
            engine::Console::Log("UserDataManager: sending the stored terms agreement");
            auto send = UpdateTermsAgreement(storedTime, storedVersion);
            co_await send;
        }
    } else if (!config) {
        engine::Console::Log("TermsAgreement, reward config is null");
    }
}

// Not a coroutine: it builds the request at once and returns a task for the rest. Bad input
// therefore has to be turned into a failed task by hand, or it would be thrown at the call itself
// instead of where the task is awaited.
rt::Task<void> UserDataManager::UpdateTermsAgreement(std::string termsAgreedAt, std::string termsAgreedVersion) {
    engine::Console::Log(rt::Format("UserDataManager.UpdateTermsAgreement({0}, {1})", termsAgreedAt, termsAgreedVersion));
    double agreedAt = 0;
    try {
        agreedAt = ParseInvariantDouble(termsAgreedAt);
    } catch (...) {
        return rt::FromException<void>(std::current_exception());
    }
    Json data = Json::object();
    // Sent as a JSON number, although the preferences and the parameter hold it as text.
    data["termsAgreedAt"] = agreedAt;
    data["termsAgreedVersion"] = termsAgreedVersion;
    engine::Console::Log(rt::Format("UserDataManager.UpdateTermsAgreement({0}, {1})", rt::FormatDouble(agreedAt),
                                    termsAgreedVersion));
    auto call = CallFunction(UpdateTermsAgreementFunc, std::move(data));
    // May run on whichever thread completes the call; it only writes console lines.
    return call.ContinueWith([](CallTask done) {
        // A failed or canceled call is turned into console lines by HandleTaskCompletion, and the
        // success line appears only when it returns true.
        if (HandleTaskCompletion(done)) engine::Console::Log("successfully upgraded users terms of agreement");
    });
}

// Sorts a finished call into success or not, writing the reason to the console. An empty task
// gives false without a line.
bool UserDataManager::HandleTaskCompletion(const CallTask& task) {
    if (!task) return false;
    if (task.IsCanceled()) {
        engine::Console::Log("Task canceled.");
        return false;
    }
    if (task.IsFaulted()) {
        if (auto failures = task.Exception()) {
            for (const auto& inner : failures->InnerExceptions()) {
                // Only backend function errors carry a code to print; other kinds of failure are
                // passed over here, and the result is still false.
                if (const auto* error = rt::ExceptionAs<platform::backend::FunctionsException>(inner))
                    engine::Console::LogError(rt::Format("Failed to update terms agreement. Error: {0}]\n Message: {1}",
                                                         rt::EnumToString(error->ErrorCode()), error->Message()));
            }
        }
        return false;
    }
    return task.IsCompletedSuccessfully();
}

} // namespace VantorSDK::Scripts::Data
