#pragma once
// Key checks, flattening and text copies of reply dictionaries. A JSON null stands for a null dictionary.
#include "engine/RunStatic.h"
#include "runtime/TypeName.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace VantorSDK::Scripts::Extensions {

class DictionaryExtensions {
public:
    using Json = nlohmann::ordered_json;

    DictionaryExtensions() = delete;

    // True when the dictionary holds exactly the required keys, no more and no fewer.
    static bool HasExactKeys(const Json& thisDict, const std::vector<std::string>& requiredKeys);
    // Staging builds only: reports the missing keys (joined by ",") to runIfNot and answers false.
    // Every other build answers true without looking.
    static bool CheckHasKeys(const Json& thisDict, const std::function<void(const std::string&)>& runIfNot,
                             const std::vector<std::string>& values);
    // Staging builds only: one error line "<message>; missing keys are <keys>".
    static void LogIfMissingKeys(const Json& thisDict, const std::string& message,
                                 const std::vector<std::string>& values);
    // One flat object: nested keys joined by "_", lists as "<path>_count" and "<path>_<index>".
    static Json Flatten(const Json& thisDict, bool throwOnDuplicateKeys = true);
    // Keys and values as their texts.
    static std::map<std::string, std::string> ToStringDict(const Json& dict);

    // A value written as text the way the rest of the system writes it: texts as they are, booleans as
    // "True"/"False", numbers in their shortest round-trip form, null as the empty text, containers as JSON.
    static std::string ValueText(const Json& value);

    // Whether this is a staging build; the build environment answers. Tests of the staging reports swap it.
    static engine::RunStatic<std::function<bool()>> IsStagingBuild;
    // Where the error lines go (standard error until the SDK's start-up points it at the logging facade).
    static engine::RunStatic<std::function<void(const std::string&)>> LogError;
    // Puts both hooks of the run back to their defaults.
    static void ResetHooks();
};

} // namespace VantorSDK::Scripts::Extensions

RT_TYPE_NAME(VantorSDK::Scripts::Extensions::DictionaryExtensions, "VantorSDK.Scripts.Extensions.DictionaryExtensions")
