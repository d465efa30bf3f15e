#pragma once
// The shared form of the assertion facades EditorAssert and AggressiveAssert. A facade whose
// configuration is off has empty bodies; its calls are written through EDITOR_ASSERT(…) and
// AGGRESSIVE_ASSERT(…), which then vanish with their arguments (never evaluated). A facade that is on
// writes a failed assertion to the engine console as an Assert line and carries on.
#include "engine/Object.h"

#include <cmath>
#include <string>
#include <string_view>
#include <type_traits>

namespace SharedSDK::Scripts::DebugUtil::detail {

// Writes "Assertion failed. <what>" (and the message, when there is one) as an Assert line.
void ReportAssertionFailure(std::string_view what, std::string_view message);

template <bool Enabled>
class AssertFacade {
public:
    static constexpr bool kEnabled = Enabled;
    static constexpr float kDefaultTolerance = 0.00001f;

    static void IsTrue(bool condition, std::string_view message = {}) {
        if constexpr (Enabled)
            if (!condition) ReportAssertionFailure("Value was False", message);
    }
    static void IsFalse(bool condition, std::string_view message = {}) {
        if constexpr (Enabled)
            if (condition) ReportAssertionFailure("Value was True", message);
    }

    // A destroyed engine object counts as null.
    template <class T>
    static void IsNull(const T* value, std::string_view message = {}) {
        if constexpr (Enabled)
            if (!IsAbsent(value)) ReportAssertionFailure("Value was not Null", message);
    }
    template <class T>
    static void IsNotNull(const T* value, std::string_view message = {}) {
        if constexpr (Enabled)
            if (IsAbsent(value)) ReportAssertionFailure("Value was Null", message);
    }

    static void AreApproximatelyEqual(float expected, float actual, std::string_view message = {}) {
        AreApproximatelyEqual(expected, actual, kDefaultTolerance, message);
    }
    static void AreApproximatelyEqual(float expected, float actual, float tolerance, std::string_view message = {}) {
        if constexpr (Enabled)
            if (!(std::fabs(actual - expected) <= tolerance))
                ReportAssertionFailure("Values are not close enough", message);
    }
    static void AreNotApproximatelyEqual(float expected, float actual, std::string_view message = {}) {
        AreNotApproximatelyEqual(expected, actual, kDefaultTolerance, message);
    }
    static void AreNotApproximatelyEqual(float expected, float actual, float tolerance, std::string_view message = {}) {
        if constexpr (Enabled)
            if (std::fabs(actual - expected) <= tolerance) ReportAssertionFailure("Values are too close", message);
    }

    // Any type T with ==, the integer types included; the comparer form asks comparer.Equals(a, b).
    template <class T>
    static void AreEqual(const T& expected, const T& actual, std::string_view message = {}) {
        if constexpr (Enabled)
            if (!(expected == actual)) ReportAssertionFailure("Values are not equal", message);
    }
    template <class T, class Comparer>
    static void AreEqual(const T& expected, const T& actual, std::string_view message, const Comparer& comparer) {
        if constexpr (Enabled)
            if (!comparer.Equals(expected, actual)) ReportAssertionFailure("Values are not equal", message);
    }
    template <class T>
    static void AreNotEqual(const T& expected, const T& actual, std::string_view message = {}) {
        if constexpr (Enabled)
            if (expected == actual) ReportAssertionFailure("Values are equal", message);
    }
    template <class T, class Comparer>
    static void AreNotEqual(const T& expected, const T& actual, std::string_view message, const Comparer& comparer) {
        if constexpr (Enabled)
            if (comparer.Equals(expected, actual)) ReportAssertionFailure("Values are equal", message);
    }

private:
    template <class T>
    static bool IsAbsent(const T* value) {
        if constexpr (std::is_base_of_v<engine::Object, T>) return !value || value->IsDestroying();
        else return !value;
    }
};

} // namespace SharedSDK::Scripts::DebugUtil::detail
