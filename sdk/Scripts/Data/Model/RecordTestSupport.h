/*
 * Gives the record tests a controlled environment and a way to turn a raised failure into plain
 * data. Before each test the fixture resets both sets of hooks and then points logging and time at
 * its own members, so a test steers the readers by changing those members and reads the captured
 * lines afterwards. The hooks are reset again at the end because they hold the fixture's address.
 */
#pragma once
// Test support of the reply readers: hooks reset per test, error lines captured, a fixed clock, and the
// failure a call raised (kind and message).
#include "sdk/Scripts/Data/Model/RecordHooks.h"
#include "sdk/Scripts/Data/Model/WireConvert.h"
#include "sdk/Scripts/Extensions/DictionaryExtensions.h"
#include "sdk/Scripts/FirebaseScripts/CallableFunctionResult.h"
#include "runtime/Exceptions.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <string>
#include <vector>

namespace VantorSDK::Scripts::Data::Model::Testing {

using Json = nlohmann::ordered_json;
using FirebaseScripts::CallableFunctionResult;

struct Failure {
    std::string type; // dotted full name, empty when nothing was raised
    std::string message;
};

// Runs the call and discards its result. Anything thrown that matches neither handler passes
// through to the test framework.
template <class F>
Failure FailureOf(F&& call) {
    // Handlers are tried in order, so the runtime's own exceptions are matched first and keep
    // their dotted type name.
    try {
        call();
    } catch (const rt::Exception& e) {
        return {e.TypeFullName(), e.Message()};
    } catch (const std::exception& e) {
        return {"std::exception", e.what()};
    }
    return {};
}

inline constexpr const char* kInvalidCast = "System.InvalidCastException";
inline constexpr const char* kFormat = "System.FormatException";
inline constexpr const char* kOverflow = "System.OverflowException";
inline constexpr const char* kNullReference = "System.NullReferenceException";
inline constexpr const char* kArgument = "System.ArgumentException";
inline constexpr const char* kArgumentNull = "System.ArgumentNullException";
inline constexpr const char* kInvalidOperation = "System.InvalidOperationException";
inline constexpr const char* kKeyNotFound = "System.Collections.Generic.KeyNotFoundException";

// A derived fixture that overrides SetUp or TearDown must call these versions, or the hooks are
// not installed or not cleared.
class RecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        RecordHooks::Reset();
        Extensions::DictionaryExtensions::ResetHooks();
        RecordHooks::LogError = [this](const std::string& line) { errors.push_back(line); };
        RecordHooks::ConsoleError = [this](const std::string& line) { consoleErrors.push_back(line); };
        // Both logging hooks append to one list, so the lines appear in the order they were
        // raised, whichever hook raised them.
        Extensions::DictionaryExtensions::LogError = [this](const std::string& line) { errors.push_back(line); };
        // Reads the member at each call, so a test can move time forward in mid-test by changing
        // it.
        RecordHooks::UtcNow = [this] { return now; };
        RecordHooks::LocalUtcOffset = [this] { return localOffset; };
    }

    void TearDown() override {
        // The lambdas captured this fixture, which is destroyed after the test; left installed,
        // they would refer to a dead object.
        RecordHooks::Reset();
        Extensions::DictionaryExtensions::ResetHooks();
    }

    void UseStagingBuild() {
        Extensions::DictionaryExtensions::IsStagingBuild = [] { return true; };
    }

    static UtcDateTime Utc(int y, unsigned m, unsigned d, int h = 0, int min = 0, int s = 0) {
        using namespace std::chrono;
        return sys_days(year{y} / month{m} / day{d}) + hours(h) + minutes(min) + seconds(s);
    }

    std::vector<std::string> errors;
    std::vector<std::string> consoleErrors;
    UtcDateTime now = Utc(2024, 5, 1, 12, 0, 0);
    std::chrono::minutes localOffset{0};
};

} // namespace VantorSDK::Scripts::Data::Model::Testing
