// The engine's reader of resource JSON: any asset file loads as its class or gives null.
#include "FuzzEngine.h"
#include "engine/Resources.h"

namespace {
class FuzzAsset : public engine::ScriptableObject {
public:
    nlohmann::json fields;
    void Deserialize(const nlohmann::json& data) override { fields = data; }
};
} // namespace
RT_TYPE_NAME(FuzzAsset, "Tessary.Fuzz.FuzzAsset")

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    fuzz::BootedEngine();
    fuzz::WriteFile(fuzz::ScratchFolder() / "Resources" / "Fuzz" / "Asset.json", fuzz::Text(data, size));
    if (auto* asset = engine::Resources::Load<FuzzAsset>("Fuzz/Asset")) engine::Resources::UnloadAsset(asset);
    if (auto* text = engine::Resources::Load<engine::TextAsset>("Fuzz/Asset"))
        engine::Resources::UnloadAsset(text);
    return 0;
}
