/*
 * Answers questions about the build with fixed production values and guards the emulator settings
 * behind them. GetDefaultEnvironment feeds Environment, which keeps its first answer, and the
 * emulation methods test that answer before they look at their flags. With PROD as the answer, a
 * request for emulation is logged and dropped. The company and the logging state are looked up
 * from the engine at each call.
 */
#include "SharedSDK/Scripts/Build/EnvironmentHelper.h"

#include "engine/Application.h"
#include "engine/Console.h"
#include "engine/PlayerPrefs.h"
#include "runtime/Exceptions.h"

namespace SharedSDK::Scripts::Build {

namespace {
constexpr const char* kProdRefusal = "do not call this in prod builds";
} // namespace

bool EnvironmentHelper::IsProduction() { return true; }

bool EnvironmentHelper::IsStaging() { return false; }

bool EnvironmentHelper::IsCloudBuilt() { return true; }

EnvironmentType EnvironmentHelper::GetDefaultEnvironment() { return EnvironmentType::PROD; }

EnvironmentType EnvironmentHelper::Environment() {
    // A function-local static is initialised once, even with several threads calling, so later
    // calls return the stored value without asking GetDefaultEnvironment again.
    static const EnvironmentType current = GetDefaultEnvironment();
    return current;
}

std::string EnvironmentHelper::StagingLabelText() { return "PRODUCTION"; }

bool EnvironmentHelper::IsLoggingEnabled() { return engine::Console::StderrEnabled(); }

Company EnvironmentHelper::WhichCompany() {
    const std::string& companyName = engine::Application::companyName();
    if (companyName == "Vantor") return Company::Vantor;
    if (companyName == "Lumeny") return Company::Lumeny;
    if (companyName == "Brisko Games") return Company::Brisko;
    throw rt::ArgumentOutOfRangeException("companyName", companyName + " is not a known company name");
}

std::string EnvironmentHelper::LocalHost() { throw rt::InvalidOperationException(kProdRefusal); }

std::string EnvironmentHelper::EmulatorIPAddress() { throw rt::InvalidOperationException(kProdRefusal); }

void EnvironmentHelper::SetEmulatorIPAddress(const std::string& address) {
    engine::PlayerPrefs::SetString(kIP_ADDRESS_PREF_KEY, address);
    engine::PlayerPrefs::Save();
}

// The environment is tested first, so under PROD the result is false whatever the flag holds.
bool EnvironmentHelper::IsEmulationDesired() { return Environment() != EnvironmentType::PROD && _emulateIfPossible; }

void EnvironmentHelper::SetIsEmulationDesired(bool desired) {
    if (Environment() == EnvironmentType::PROD) {
        engine::Console::LogError("emulation not allowed in production environment; ignoring request");
        return;
    }
    // Only switching off is blocked here; asking for emulation again while it is in use passes
    // through and leaves the flag true.
    if (_isEmulated && !desired) {
        engine::Console::LogError("Emulator already enabled; cannot disable it");
        return;
    }
    _emulateIfPossible = desired;
}

void EnvironmentHelper::ConfirmEmulated() {
    if (!IsEmulationDesired()) throw rt::InvalidOperationException("emulation was not desired");
    throw rt::InvalidOperationException("emulation is not allowed so should have not began emulation; something is wrong");
}

} // namespace SharedSDK::Scripts::Build
