#pragma once
// The Lightning wallets the cash-out screens know, in the order they offer them ("Lightning Wallets"
// in the resources). Each wallet is a small asset of its own: its name, its app's package, its icon,
// the scheme put before an LNURL to open it, and the id the server knows it by. It keeps namespace Config
// but sits beside the cash-out screens, since it asks the deep links whether a wallet's app is installed.
#include "engine/Ref.h"
#include "engine/ScriptableObject.h"
#include "runtime/TypeName.h"

#include <string>
#include <vector>

namespace VantorSDK::Scripts::Config {

class LightningWallet : public engine::ScriptableObject {
public:
    static constexpr const char* kStoreAddress = "https://play.google.com";

    std::string DisplayName;
    std::string BundleId;
    std::string Icon; // the sprite's id
    std::string UrlScheme;
    std::string WalletID;

    // The wallet's page in the platform's app store.
    std::string StoreUrl() const;
    // The device holds the wallet's app (a launch command can be made for it); logged.
    bool IsInstalled() const;

    // Every field is text; DisplayName and WalletID may not be empty.
    void Deserialize(const nlohmann::json& data) override;
};

class LightningWalletsConfig : public engine::ScriptableObject {
public:
    const std::vector<engine::Ref<LightningWallet>>& SupportedWallets() const { return supportedWallets; }

    // "supportedWallets": a list of wallet records; a bad one fails the load.
    void Deserialize(const nlohmann::json& data) override;

private:
    std::vector<engine::Ref<LightningWallet>> supportedWallets;
};

} // namespace VantorSDK::Scripts::Config

RT_TYPE_NAME(VantorSDK::Scripts::Config::LightningWallet, "VantorSDK.Scripts.Config.LightningWallet")
RT_TYPE_NAME(VantorSDK::Scripts::Config::LightningWalletsConfig, "VantorSDK.Scripts.Config.LightningWalletsConfig")
