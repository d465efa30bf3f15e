/*
 * Turns the wallet records of the configuration into wallet assets and answers where a wallet can
 * be downloaded and whether it is installed. Loading is all or nothing: a record is checked in
 * full before it is stored, and one bad record discards the whole list.
 */
#include "sdk/Scripts/Cashout/LightningWalletsConfig.h"

#include "runtime/Exceptions.h"
#include "sdk/Scripts/DeepLinking/DeepLinkManager.h"
#include "sdk/Scripts/Logging/LogPrefixer.h"

namespace VantorSDK::Scripts::Config {

namespace {
// An absent optional field becomes empty text, but a present one must be text: "Icon": 4 throws
// although Icon may be left out.
std::string Text(const nlohmann::json& data, const char* field, bool required) {
    auto it = data.find(field);
    if (it == data.end()) {
        if (required) throw rt::FormatException(std::string("a wallet needs ") + field);
        return {};
    }
    if (!it->is_string()) throw rt::FormatException(std::string("a wallet's ") + field + " must be text");
    auto text = it->get<std::string>();
    if (required && text.empty()) throw rt::FormatException(std::string("a wallet's ") + field + " may not be empty");
    return text;
}
} // namespace

std::string LightningWallet::StoreUrl() const { return std::string(kStoreAddress) + "/store/apps/details?id=" + BundleId; }

bool LightningWallet::IsInstalled() const {
    DeepLinking::DeepLinkManager::LaunchCommand command;
    const bool installed = DeepLinking::DeepLinkManager::CreateAppLaunchCommand(BundleId, command);
    // The command was made only to learn whether it can be made, so it is released here and not
    // launched.
    if (command) command->Dispose();
    Logging::LogPrefixer::Get<LightningWallet>().LogWarning("Wallet " + DisplayName + " is installed = " +
                                                            (installed ? "True" : "False"));
    return installed;
}

void LightningWallet::Deserialize(const nlohmann::json& data) {
    if (!data.is_object()) throw rt::FormatException("a wallet must be an object");
    // All fields are read before the first is assigned, so a throw leaves the wallet as it was.
    auto name = Text(data, "DisplayName", true);
    auto bundle = Text(data, "BundleId", false);
    auto icon = Text(data, "Icon", false);
    auto scheme = Text(data, "UrlScheme", false);
    auto id = Text(data, "WalletID", true);
    DisplayName = std::move(name);
    BundleId = std::move(bundle);
    Icon = std::move(icon);
    UrlScheme = std::move(scheme);
    WalletID = std::move(id);
}

void LightningWalletsConfig::Deserialize(const nlohmann::json& data) {
    auto it = data.find("supportedWallets");
    if (it == data.end() || !it->is_array()) throw rt::FormatException("supportedWallets must be a list");
    std::vector<engine::Ref<LightningWallet>> wallets;
    for (const auto& entry : *it) {
        auto* wallet = engine::ScriptableObject::CreateInstance<LightningWallet>();
        try {
            wallet->Deserialize(entry);
        } catch (...) {
            // Nothing owns the wallets made so far except this call, so the current one and the
            // earlier ones are destroyed before the error goes on.
            engine::Object::DestroyImmediate(wallet);
            for (auto& made : wallets) engine::Object::DestroyImmediate(made.Get());
            throw;
        }
        wallets.emplace_back(wallet);
    }
    supportedWallets = std::move(wallets);
}

} // namespace VantorSDK::Scripts::Config
