// Built twice: in the library's tests (the shipped configuration, assertions off) and as
// aggressive_assert_tests with TESSARY_AGGRESSIVE_ASSERT defined, so both configurations are checked.
#include "SharedSDK/Scripts/DebugUtil/AggressiveAssert.h"
#include "SharedSDK/Scripts/DebugUtil/EditorAssert.h"

#include "SharedSDK/Scripts/Prefs/DefaultPrefComparer.h"
#include "engine/GameObject.h"
#include "engine/testing/EngineFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

using SharedSDK::Scripts::DebugUtil::AggressiveAssert;
using SharedSDK::Scripts::DebugUtil::EditorAssert;

class AssertionsTest : public engine::testing::EngineTest {
protected:
    void SetUp() override { fx.Boot(); }
};

TEST_F(AssertionsTest, CallsVanishWithTheirArgumentsWhenSwitchedOff) {
    // Counts how often the lambda really runs. The switched-off macros place the call inside
    // sizeof, which does not evaluate its operand here, so the count stays 0 although the call is
    // still type-checked.
    int evaluated = 0;
    auto fails = [&] {
        ++evaluated;
        return false;
    };
    EDITOR_ASSERT(IsTrue(fails(), "editor"));
    EXPECT_EQ(evaluated, 0);
    AGGRESSIVE_ASSERT(IsTrue(fails(), "aggressive"));
    // The expectation follows kEnabled, so the same source holds in both builds: with the option
    // on, the lambda runs once and its false result writes one line.
    EXPECT_EQ(evaluated, AggressiveAssert::kEnabled ? 1 : 0);
    EXPECT_EQ(fx.CountLines(engine::LogType::Assert), AggressiveAssert::kEnabled ? 1u : 0u);
    EXPECT_FALSE(EditorAssert::kEnabled); // the editor configuration never exists here
#ifndef TESSARY_AGGRESSIVE_ASSERT
    EXPECT_FALSE(AggressiveAssert::kEnabled);
#else
    EXPECT_TRUE(AggressiveAssert::kEnabled);
#endif
}

TEST_F(AssertionsTest, FailedAssertionsReportOnlyWhenSwitchedOn) {
    auto* object = engine::GameObject::Create("thing");
    auto* other = engine::GameObject::Create("other");
    const engine::GameObject* noObject = nullptr;
    int value = 3;
    SharedSDK::Scripts::Prefs::DefaultPrefComparer<float> comparer;
    struct Case {
        const char* name;
        std::function<void()> failing;
        std::function<void()> passing;
    };
    using A = AggressiveAssert;
    // These call the facade directly, not through the macro, so the arguments are evaluated in
    // both builds and only the bodies differ. The default tolerance is 0.00001: 1.0 and 1.000001
    // pass as close, 1.0 and 1.1 do not. With 0.2 given, a gap of 0.1 passes and 0.3 fails. The
    // engine-object case compares pointers, so two different objects are unequal whatever they
    // contain.
    const Case cases[] = {
        {"IsTrue", [] { A::IsTrue(false, "m"); }, [] { A::IsTrue(true, "m"); }},
        {"IsFalse", [] { A::IsFalse(true, "m"); }, [] { A::IsFalse(false); }},
        {"IsNull", [&] { A::IsNull(&value, "m"); }, [&] { A::IsNull(noObject, "m"); }},
        {"IsNotNull", [] { A::IsNotNull(static_cast<const int*>(nullptr), "m"); }, [&] { A::IsNotNull(object, "m"); }},
        {"AreApproximatelyEqual", [] { A::AreApproximatelyEqual(1.0f, 1.1f, "m"); },
         [] { A::AreApproximatelyEqual(1.0f, 1.000001f); }},
        {"AreApproximatelyEqual with tolerance", [] { A::AreApproximatelyEqual(1.0f, 1.3f, 0.2f, "m"); },
         [] { A::AreApproximatelyEqual(1.0f, 1.1f, 0.2f); }},
        {"AreNotApproximatelyEqual", [] { A::AreNotApproximatelyEqual(1.0f, 1.0f, "m"); },
         [] { A::AreNotApproximatelyEqual(1.0f, 2.0f); }},
        {"AreEqual", [] { A::AreEqual(std::string("a"), std::string("b"), "m"); }, [] { A::AreEqual(2, 2); }},
        {"AreEqual of bytes", [] { A::AreEqual<std::uint8_t>(1, 2, "m"); }, [] { A::AreEqual<std::int64_t>(5, 5); }},
        {"AreEqual with a comparer", [&] { A::AreEqual(1.0f, 2.0f, "m", comparer); },
         [&] { A::AreEqual(0.0f, -0.0f, "m", comparer); }},
        {"AreEqual of engine objects", [&] { A::AreEqual<const engine::Object*>(object, other, "m"); },
         [&] { A::AreEqual<const engine::Object*>(object, object, "m"); }},
        {"AreNotEqual", [] { A::AreNotEqual(4u, 4u, "m"); }, [] { A::AreNotEqual('a', 'b'); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case from zero; otherwise the previous case's failure line would still be
        // counted.
        fx.ClearLines();
        c.passing();
        EXPECT_EQ(fx.CountLines(engine::LogType::Assert), 0u);
        c.failing();
        EXPECT_EQ(fx.CountLines(engine::LogType::Assert), A::kEnabled ? 1u : 0u);
        if (A::kEnabled) {
            EXPECT_TRUE(fx.HasLine(engine::LogType::Assert, "Assertion failed."));
            // The message follows a line break in the report, hence the fragment with a leading
            // newline.
            EXPECT_TRUE(fx.HasLine(engine::LogType::Assert, "\nm"));
        }
        // The editor facade stays silent in every configuration.
        EditorAssert::IsTrue(false, "m");
        // Both editor calls would fail if switched on; the count must stay what the failing case
        // left.
        EditorAssert::AreEqual(1, 2);
        EXPECT_EQ(fx.CountLines(engine::LogType::Assert), A::kEnabled ? 1u : 0u);
    }
}
