// The reply readers of the client: the reading rules of WireConvert and every record read from a reply.
// Each gives a record or one of the runtime's failures (format, cast, overflow), never anything else.
#include "FuzzSupport.h"
#include "runtime/Exceptions.h"
#include "runtime/Json.h"
#include "sdk/Scripts/Data/Model/ActionRequestResult.h"
#include "sdk/Scripts/Data/Model/CrossPromotionFile.h"
#include "sdk/Scripts/Data/Model/IndividualQuestConfig.h"
#include "sdk/Scripts/Data/Model/LevelCompletedResult.h"
#include "sdk/Scripts/Data/Model/QuestConfig.h"
#include "sdk/Scripts/Data/Model/RecordHooks.h"
#include "sdk/Scripts/Data/Model/StreakConfig.h"
#include "sdk/Scripts/Data/Model/StreakLevel.h"
#include "sdk/Scripts/Data/Model/UserAvatarList.h"
#include "sdk/Scripts/Data/Model/UserCashoutConfig.h"
#include "sdk/Scripts/Data/Model/UserProfile.h"
#include "sdk/Scripts/Data/Model/UserRewardConfig.h"
#include "sdk/Scripts/Data/Model/WireConvert.h"
#include "sdk/Scripts/FirebaseScripts/CallableFunctionResult.h"

using namespace VantorSDK::Scripts::Data;
using namespace VantorSDK::Scripts::Data::Model;
using VantorSDK::Scripts::FirebaseScripts::CallableFunctionResult;
using Json = nlohmann::ordered_json;

namespace {
// Runs one reader and drops the runtime's own failures. Each reader gets a separate call, so one
// that throws does not keep the same input from those after it. Exceptions of other types pass
// through and end the run.
template <class F> void Read(F&& read) {
    try {
        read();
    } catch (const rt::Exception&) {
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    // The hooks are replaced by empty functions at the first call and stay so for the process;
    // otherwise the failures expected here could be reported on every input.
    static const bool quiet = [] {
        RecordHooks::LogError = [](const std::string&) {};
        RecordHooks::ConsoleError = [](const std::string&) {};
        return true;
    }();
    (void)quiet;
    auto parsed = rt::ParseJson(fuzz::Text(data, size));
    if (!parsed) return 0;
    // A reference into parsed, which has to outlive the readers below and the value addresses
    // taken in the loop.
    const Json& json = *parsed;
    const CallableFunctionResult result(json);

    Read([&] { UserRewardConfig::From(&result); });
    Read([&] { LevelCompletedResult::From(&result); });
    Read([&] { UserCashoutConfig::From(&result); });
    // UserProfile and ActionRequestResult can be read from the wrapped result or from bare JSON,
    // so both entries get the same input.
    Read([&] { UserProfile::From(&result); });
    Read([&] { UserProfile::From(json); });
    Read([&] { ActionRequestResult::From(&result); });
    Read([&] { ActionRequestResult::From(json); });
    Read([&] { CrossPromotionFile::From(json); });
    Read([&] { IndividualQuestConfig::From(json); });
    Read([&] { QuestConfig::From(json); });
    Read([&] { StreakConfig::From(json); });
    Read([&] { StreakLevel::From(json); });
    Read([&] { UserAvatarList::ParsePickableAvatarsFromResult(result); });
    Read([&] { UserAvatarList::GetAvatarsForCategory(json); });
    // Only an object has member names to pass as keys; other JSON has already been through the
    // record readers above.
    if (json.is_object()) {
        for (const auto& [key, value] : json.items()) {
            // Each member is tried as every kind, whatever its type. From {"a": "12"}, the text
            // "12" goes to the number, flag and text readers in turn.
            Read([&] { WireConvert::ToInt(&value, key); });
            Read([&] { WireConvert::ToLong(&value, key); });
            Read([&] { WireConvert::ToFloat(&value, key); });
            Read([&] { WireConvert::ToDecimal(&value, key); });
            Read([&] { WireConvert::ToFlag(&value, key); });
            Read([&] { WireConvert::ToText(&value, key); });
            // The strict readers take the whole object and a key instead of a value's address; the
            // key comes from the object itself, so it is present.
            Read([&] { WireConvert::StrictLong(json, key); });
            Read([&] { WireConvert::StrictDouble(json, key); });
            // Called outside Read, so unreadable date text must not throw. The type test is needed
            // because get as a string throws on any other JSON type.
            if (value.is_string()) WireConvert::TryParseDateTime(value.get<std::string>());
        }
    }
    return 0;
}
