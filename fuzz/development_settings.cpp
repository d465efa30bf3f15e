// The reader of the development settings: any file loads within the sane ranges or fails naming a setting.
#include "FuzzSupport.h"
#include "app/DevelopmentSettings.h"
#include "runtime/Exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const auto folder = fuzz::ScratchFolder() / "config";
    // The file is rewritten for every input before Load runs, so what is read is this run's bytes
    // and not those of the run before.
    fuzz::WriteFile(folder / app::DevelopmentSettings::kFileName, fuzz::Text(data, size));
    try {
        auto settings = app::DevelopmentSettings::Load(folder);
        using Rules = platform::backend::DevelopmentBackend::GameRules;
        // Reached only when the file loads. A FormatException is the one accepted failure; any
        // other exception leaves the function and ends the run.
        fuzz::Require(settings.rules.PointsPerLevel >= 0 &&
                          settings.rules.PointsPerLevel <= Rules::kMaxPointsPerLevel,
                      "points per level within range");
        fuzz::Require(settings.rules.Multiplier >= 0 && settings.rules.Multiplier <= Rules::kMaxMultiplier,
                      "multiplier within range");
        // The checks above bound the two fields one at a time. This one asks the method for its
        // result, so a negative outcome is caught even when both fields are within range.
        fuzz::Require(settings.rules.PointsOfOneLevel() >= 0, "a level never takes points away");
    } catch (const rt::FormatException&) {
    }
    return 0;
}
