/*
 * Checks the production answers, the refusal of emulator settings and the company lookup. Tests
 * that need console lines, preferences or a company name boot an EngineFixture first; the first
 * test reads only fixed values and goes without. Expected exceptions are caught by hand so that
 * their text can be compared, with FAIL() catching a call that returns normally.
 */
#include "SharedSDK/Scripts/Build/EnvironmentHelper.h"

#include "engine/PlayerPrefs.h"
#include "engine/testing/EngineFixture.h"
#include "runtime/Exceptions.h"

#include <gtest/gtest.h>

using SharedSDK::Scripts::Build::Company;
using SharedSDK::Scripts::Build::EnvironmentHelper;
using SharedSDK::Scripts::Build::EnvironmentType;
using engine::LogType;

TEST(EnvironmentHelperTest, ProductionBuildAnswersProductionFromTheFirstCall) {
    EXPECT_EQ(EnvironmentHelper::Environment(), EnvironmentType::PROD);
    EXPECT_TRUE(EnvironmentHelper::IsProduction());
    EXPECT_FALSE(EnvironmentHelper::IsStaging());
    EXPECT_TRUE(EnvironmentHelper::IsCloudBuilt());
    EXPECT_EQ(EnvironmentHelper::StagingLabelText(), "PRODUCTION");
    EXPECT_EQ(rt::EnumToString(EnvironmentHelper::Environment()), "PROD");
}

TEST(EnvironmentHelperTest, EmulatorSettingsAreRefusedInProduction) {
    engine::testing::EngineFixture fx;
    fx.Boot();
    EnvironmentHelper::SetIsEmulationDesired(true);
    EXPECT_TRUE(fx.HasLine(LogType::Error, "emulation not allowed in production environment; ignoring request"));
    EXPECT_FALSE(EnvironmentHelper::IsEmulationDesired());
    try {
        // ConfirmEmulated picks its message by IsEmulationDesired; as the request above was
        // dropped, the first of its two messages is due.
        EnvironmentHelper::ConfirmEmulated();
        FAIL();
    } catch (const rt::InvalidOperationException& e) {
        EXPECT_EQ(e.Message(), "emulation was not desired");
    }
    for (auto read : {&EnvironmentHelper::EmulatorIPAddress, &EnvironmentHelper::LocalHost}) {
        try {
            read();
            FAIL();
        } catch (const rt::InvalidOperationException& e) {
            EXPECT_EQ(e.Message(), "do not call this in prod builds");
        }
    }
    // The setter is not refused as the getters are, so the value is read back straight from the
    // preferences under its literal key.
    EnvironmentHelper::SetEmulatorIPAddress("10.0.2.2");
    EXPECT_EQ(engine::PlayerPrefs::GetString("__FirebaseEmulatorIPAddress__"), "10.0.2.2");
    EXPECT_TRUE(std::filesystem::exists(fx.DataPath() / engine::PlayerPrefs::kFileName)); // saved at once
    EnvironmentHelper::SetIsEmulated(true);
    EXPECT_TRUE(EnvironmentHelper::IsEmulated());
    fx.Restart();
    EXPECT_FALSE(EnvironmentHelper::IsEmulated()); // statics start over with each run
}

TEST(EnvironmentHelperTest, WhichCompanyReadsTheCompanyNameExactly) {
    struct Case {
        const char* name;
        Company company;
    };
    for (const auto& c : {Case{"Vantor", Company::Vantor}, Case{"Lumeny", Company::Lumeny}, Case{"Brisko Games", Company::Brisko}}) {
        // The company name is an option set before Boot, so each case gets a fixture of its own,
        // destroyed before the next one is built.
        engine::testing::EngineFixture fx;
        fx.options().companyName = c.name;
        fx.Boot();
        EXPECT_EQ(EnvironmentHelper::WhichCompany(), c.company) << c.name;
    }
    engine::testing::EngineFixture fx;
    fx.options().companyName = "brisko games";
    fx.Boot();
    try {
        EnvironmentHelper::WhichCompany();
        FAIL();
    } catch (const rt::ArgumentOutOfRangeException& e) {
        EXPECT_EQ(e.ParamName(), "companyName");
        // The exception type appends the parameter name to the text given by WhichCompany, so
        // Message() is longer than the string passed in.
        EXPECT_EQ(e.Message(), "brisko games is not a known company name (Parameter 'companyName')");
    }
}
