#pragma once
// Test handlers for the event processors: each records that it was asked, with which argument object,
// and answers as its script says (decline, take, throw, fail its task, or hold until the test answers).
#include "runtime/EventArgs.h"
#include "runtime/Exceptions.h"
#include "runtime/Task.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VantorSDK::Scripts::Config::testsupport {

enum class Reply { Decline, Take, Throw, FailTask, Hold };

struct Call {
    std::string handler;
    std::shared_ptr<rt::EventArgs> args;
    nlohmann::ordered_json message; // page messages only
};

class Script {
public:
    std::string label;
    Reply reply = Reply::Decline;
    std::vector<Call>* calls = nullptr;
    // The answer of a held call, completed by the test.
    std::optional<rt::TaskCompletionSource<bool>> held;

    rt::Task<bool> Answer(std::shared_ptr<rt::EventArgs> args, nlohmann::ordered_json message = nullptr) {
        if (calls) calls->push_back({label, args, std::move(message)});
        switch (reply) {
        case Reply::Decline: return rt::FromResult(false);
        case Reply::Take: return rt::FromResult(true);
        case Reply::Throw: throw rt::InvalidOperationException(label + " broke");
        case Reply::FailTask: return rt::FromException<bool>(rt::InvalidOperationException(label + " failed"));
        case Reply::Hold:
            held.emplace();
            return held->Task();
        }
        return rt::FromResult(false);
    }
};

inline std::vector<std::string> Names(const std::vector<Call>& calls) {
    std::vector<std::string> names;
    for (const auto& call : calls) names.push_back(call.handler);
    return names;
}

} // namespace VantorSDK::Scripts::Config::testsupport
