// The reader of the deployment settings: the first byte chooses whether the input is the base file or an
// override laid over the project's own; any file loads or fails with a format error naming a setting.
#include "FuzzSupport.h"
#include "platform/deployment/DeploymentSettings.h"
#include "runtime/Exceptions.h"

using platform::deployment::DeploymentSettings;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const auto folder = fuzz::ScratchFolder() / "config";
    const std::string text = fuzz::Text(data + 1, size - 1);
    DeploymentSettings::Sources sources{folder, {}};
    if (data[0] & 1) {
        fuzz::WriteFile(folder / DeploymentSettings::kFileName, R"({"signingKey": "ABCDEFGHIJKLMNOPQR",
            "publishers": {"Vantor": {}}, "apps": {"com.tessary.game": {"platform": "Android", "publisher": "Vantor",
            "title": "Tessary", "numLevels": 300}}})");
        sources.overrideFile = fuzz::ScratchFolder() / "override.json";
        fuzz::WriteFile(sources.overrideFile, text);
    } else {
        fuzz::WriteFile(folder / DeploymentSettings::kFileName, text);
    }
    try {
        auto settings = DeploymentSettings::Load(sources);
        for (const auto& app : settings.Apps())
            settings.AdjustAppToken(app.bundleId);
    } catch (const rt::FormatException&) {
    } catch (const rt::FileNotFoundException&) {
    }
    return 0;
}
